/*
 * Builds a PDF file in memory from page bitmaps, one full-page image to a page. pdfPage converts
 * the paper size and compresses the rows, pdfBytes lays out the objects and their offset table,
 * and writePdf passes the result to replaceFile.
 */
#include "host/virtual_printer_pdf.h"

#include <cstdio>
#include <stdexcept>

#include "host/replace_file.h"

namespace host::vprint {

namespace fs = std::filesystem;

PdfPage pdfPage(const PageImage& page) {
  PdfPage p;
  // A point is 1/72 inch: 91800 units (8.5 inch) become 612 points.
  p.widthPoints = static_cast<double>(page.paper.width) * 72.0 / unitsPerInch;
  p.heightPoints = static_cast<double>(page.paper.height) * 72.0 / unitsPerInch;
  p.width = page.width;
  p.height = page.height;
  // An image without its rows would be a blank page in a file reported as written.
  std::string error;
  if (!flateRows(page.rows, p.image, &error)) throw std::runtime_error(error);
  return p;
}

// Objects: 1 catalogue, 2 page tree, then page, contents and image of each page.
std::string pdfBytes(const std::vector<PdfPage>& pages) {
  // The bytes above 127 in the second line tell other programs that the file is binary.
  std::string out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
  std::vector<std::size_t> offsets;
  // An object's number is its place in offsets, so objects must be added in the order in which the
  // references count them.
  auto object = [&](const std::string& body) {
    offsets.push_back(out.size());
    out += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
  };
  char buf[256];
  object("<< /Type /Catalog /Pages 2 0 R >>");
  std::string kids;
  // Each page takes three objects, so the pages are numbers 3, 6, 9 and so on.
  for (std::size_t i = 0; i < pages.size(); ++i) kids += std::to_string(3 + 3 * i) + " 0 R ";
  object("<< /Type /Pages /Kids [ " + kids + "] /Count " + std::to_string(pages.size()) + " >>");
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const PdfPage& p = pages[i];
    const std::size_t page = 3 + 3 * i;
    std::snprintf(buf, sizeof buf,
                  "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 %.2f %.2f] /Resources << /XObject << /Im0 %zu 0 R "
                  ">> >> /Contents %zu 0 R >>",
                  p.widthPoints, p.heightPoints, page + 2, page + 1);
    object(buf);
    // PDF draws an image into a unit square; the matrix stretches it over the whole page.
    std::snprintf(buf, sizeof buf, "q %.2f 0 0 %.2f 0 0 cm /Im0 Do Q", p.widthPoints, p.heightPoints);
    const std::string contents = buf;
    object("<< /Length " + std::to_string(contents.size()) + " >>\nstream\n" + contents + "\nendstream");
    std::snprintf(buf, sizeof buf,
                  "<< /Type /XObject /Subtype /Image /Width %d /Height %d /ColorSpace /DeviceGray "
                  "/BitsPerComponent 1 /Filter /FlateDecode /Length %zu >>\nstream\n",
                  p.width, p.height, p.image.size());
    // The string is built from iterators because compressed data can contain zero bytes.
    object(buf + std::string(p.image.begin(), p.image.end()) + "\nendstream");
  }
  const std::size_t xref = out.size();
  // The count includes the free entry 0 that heads the table.
  out += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
  for (std::size_t o : offsets) {
    // Readers find entries by position, so each must be exactly 20 bytes, including the space
    // before the newline.
    std::snprintf(buf, sizeof buf, "%010zu 00000 n \n", o);
    out += buf;
  }
  out += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return out;
}

bool writePdf(const fs::path& file, const std::vector<PdfPage>& pages, std::string* error) {
  const std::string bytes = pdfBytes(pages);
  return replaceFile(file, bytes.data(), bytes.size(), error);
}

}  // namespace host::vprint
