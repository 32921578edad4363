#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// PDF files of scanned pages: each page a CCITT G4 image at its true size, with the
// page's text, where it was read, as an invisible layer over it (a searchable PDF).
namespace formats {

// A box in the page's pixels, the origin at the top left.
struct TextBox {
  int left = 0, top = 0, right = 0, bottom = 0;
};
struct TextWord {
  TextBox box;
  std::string text;  // UTF-8
};
struct TextLine {
  TextBox box;
  int baseline = 0;  // the pixel row the letters stand on
  std::vector<TextWord> words;
};

struct DocumentPage {
  int width = 0, height = 0;
  double dpiX = 0, dpiY = 0;    // 0: not known
  std::vector<uint8_t> g4;      // the rows as one G4 stream (encodeG4Strip)
  std::vector<TextLine> lines;  // the text layer; none: an image only
};

// The resolution a page is set at: its own, or the default where it is not known or
// too small to be one (a page of miles).
double documentDpi(double dpi);

// The bytes of the PDF file. `font` is a TrueType font of empty glyphs embedded for
// the text layer (Tesseract's pdf.ttf); without it the font is named only, which
// readers take for a text that is never drawn.
std::string documentPdfBytes(const std::vector<DocumentPage>& pages, std::span<const uint8_t> font);

}  // namespace formats
