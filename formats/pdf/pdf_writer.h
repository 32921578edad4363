#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "formats/picture.h"
#include "sys/result.h"

// PDF files of 1-bit pages, each an image filling a sheet: the virtual printer's jobs and
// the converter's --format pdf.
namespace formats {

// One page of a PDF file.
struct PdfPage {
  double widthPoints = 0, heightPoints = 0;
  int width = 0, height = 0;
  std::vector<uint8_t> image;  // Flate-compressed rows, a set bit white
};

// A page of `width` x `height` pixels, rows packed as Picture's, on a sheet of the size.
// An image without its rows would be a blank page in a file reported as written, so a
// failed compression is a failure.
sys::Result<PdfPage> pdfPage(double widthPoints, double heightPoints, int width, int height,
                             std::span<const uint8_t> rows);

// The rows as one zlib stream (pdf_flate.cpp; the editor reaches it through its PNG
// module).
sys::Result<std::vector<uint8_t>> flateRows(std::span<const uint8_t> rows);

// The bytes of a PDF file of the pages.
std::string pdfBytes(const std::vector<PdfPage>& pages);
// The cross-reference table of the objects at `offsets` (object 1 the catalogue) and
// the trailer, which end every PDF file written here.
void appendPdfEnd(std::string& out, const std::vector<std::size_t>& offsets);

// Writes the pages as one PDF file, beside its place and renamed over it. Failure:
// "cannot write FILE: REASON".
sys::Status writePdf(const std::filesystem::path& file, const std::vector<PdfPage>& pages);

// A PDF file of line-art pictures, each on a sheet of its own size at its resolution
// (the editor's scanner's where the picture does not tell). A resolution no sheet can
// be measured at (under half a dot an inch, or so fine that the sheet would be no size)
// gives the default too, and a line in `notes`: "page 2: no sheet at 0.0254 x 0.0254
// dpi; made at 300 dpi".
sys::Result<std::vector<uint8_t>> encodePdf(const std::vector<Picture>& pages,
                                            std::vector<std::string>* notes = nullptr);

}  // namespace formats
