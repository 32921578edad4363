#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "host/printer/virtual_printer_page.h"

namespace host::vprint {

// One page of a PDF file: a 1-bit image filling a page of the paper's size.
struct PdfPage {
  double widthPoints = 0, heightPoints = 0;
  int width = 0, height = 0;
  std::vector<uint8_t> image;  // Flate-compressed rows, a set bit white
};

// Throws std::runtime_error with a one-line reason when the rows cannot be compressed.
PdfPage pdfPage(const PageImage& page);

// The rows as one zlib stream (host/virtual_printer_flate.cpp). On failure returns
// false with a one-line reason.
bool flateRows(std::span<const uint8_t> rows, std::vector<uint8_t>& out, std::string* error);

// The bytes of a PDF file of the pages.
std::string pdfBytes(const std::vector<PdfPage>& pages);

// Writes the pages as one PDF file, beside its place and renamed over it. On failure
// returns false with a one-line reason.
bool writePdf(const std::filesystem::path& file, const std::vector<PdfPage>& pages, std::string* error);

}  // namespace host::vprint
