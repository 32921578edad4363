// Writes one 1-bit PNG showing every glyph of every font at its true size: the three
// built-in tables (from their glyph sources) and the ten font files as the editor
// reads them.
//
//   font-sheet OUT.png DATA_DIR GLYPHS_DIR
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "glyph_source.h"

namespace {

namespace fs = std::filesystem;

// Glyphs lie glyphSize bytes apart. That step is stored, not derived from the cell, because a font
// file may give more bytes per glyph than its rows fill.
struct Font {
  std::string label;
  int width = 0, height = 0, glyphSize = 0;
  std::vector<uint8_t> glyphs;  // 95 glyphs for 32 to 126
  // Nothing is range-checked here: code must be 32 to 126 and x, y inside the cell. In a 9-wide
  // font a row takes 2 bytes, so x = 8, y = 3 reads byte 7 of the glyph, bit 7.
  bool pixel(int code, int x, int y) const {
    const int rowBytes = (width + 7) / 8;
    const uint8_t b = glyphs[static_cast<size_t>((code - 32) * glyphSize + y * rowBytes + x / 8)];
    return (b >> (7 - x % 8)) & 1;
  }
};

bool readFontFile(const fs::path& path, Font& f) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // A file that cannot be opened yields no bytes and fails here as well; the test also covers
  // reading bytes 3 to 5.
  if (bytes.size() < 6) return false;
  f.width = bytes[3];
  f.height = bytes[4];
  f.glyphSize = bytes[5];
  const size_t need = 101 + 95 * static_cast<size_t>(f.glyphSize);
  // A glyphSize below what the rows need would let pixel() read past the glyph: 9 x 14 needs at
  // least 28. Bytes beyond the 95 glyphs are accepted and ignored.
  if (f.width < 1 || f.height < 1 || f.glyphSize < f.height * ((f.width + 7) / 8) || bytes.size() < need)
    return false;
  f.glyphs.assign(bytes.begin() + 101, bytes.begin() + static_cast<long>(need));
  return true;
}

// A canvas of fixed width that grows downwards, one byte per pixel with 1 for paper and 0 for ink.
// The label font is held by reference and must outlive the sheet.
class Sheet {
 public:
  Sheet(int width, const Font& labelFont) : width_(width), label_(labelFont) {}
  int width() const { return width_; }
  int height() const { return static_cast<int>(rows_.size()); }
  void addRows(int n) {
    rows_.resize(rows_.size() + static_cast<size_t>(n), std::vector<uint8_t>(width_, 1));
  }
  void ink(int x, int y) {
    // Ink outside the sheet is dropped, so a label that is too long is cut at the edge.
    if (x >= 0 && x < width_ && y >= 0 && y < height()) rows_[y][x] = 0;
  }
  void glyph(const Font& f, int code, int x0, int y0) {
    for (int y = 0; y < f.height; ++y)
      for (int x = 0; x < f.width; ++x)
        if (f.pixel(code, x, y)) ink(x0 + x, y0 + y);
  }
  void text(const std::string& s, int x, int y) {
    for (char c : s) {
      // Other characters leave an empty cell, since the font has no glyph for them.
      if (c >= 32 && c <= 126) glyph(label_, c, x, y);
      x += label_.width;
    }
  }
  bool write(const std::string& path) const {
    FILE* fp = std::fopen(path.c_str(), "wb");
    if (!fp) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back to this point, where its structures and the file are
    // released.
    if (setjmp(png_jmpbuf(png))) {
      png_destroy_write_struct(&png, &info);
      std::fclose(fp);
      return false;
    }
    png_init_io(png, fp);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width_), static_cast<png_uint_32>(height()), 1,
                 PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> packed(static_cast<size_t>((width_ + 7) / 8));
    for (const auto& row : rows_) {
      // Bits are only ever set below, so the previous row must be cleared first.
      std::fill(packed.begin(), packed.end(), 0);
      for (int x = 0; x < width_; ++x)
        if (row[x]) packed[x / 8] |= static_cast<png_byte>(0x80 >> (x % 8));
      png_write_row(png, packed.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes the last buffered bytes, so a full disk may show only here.
    return std::fclose(fp) == 0;
  }

 private:
  int width_;
  const Font& label_;
  std::vector<std::vector<uint8_t>> rows_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: font-sheet OUT.png DATA_DIR GLYPHS_DIR\n");
    return 2;
  }
  const fs::path data = argv[2], glyphs = argv[3];
  std::vector<Font> fonts;
  // The first entry also serves as the label font, taken below as fonts[0].
  const char* builtins[][2] = {{"builtin6x8", "font 3, built in 6 x 8"},
                               {"builtin8x8", "font 4, built in 8 x 8 (replaced by zol8x8.fnt)"},
                               {"builtin8x11", "font 8, built in 8 x 11"}};
  for (const auto& b : builtins) {
    GlyphSource src;
    std::string error;
    if (!readGlyphSource((glyphs / (std::string(b[0]) + ".txt")).string(), src, error)) {
      std::fprintf(stderr, "font-sheet: %s\n", error.c_str());
      return 1;
    }
    fonts.push_back({b[1], src.width, src.height, src.glyphSize(), src.glyphs});
  }
  const char* files[][2] = {{"zol8x8.fnt", "zol8x8.fnt, interface"},
                            {"zol5x7.fnt", "font 1, zol5x7.fnt"},
                            {"zol5x8.fnt", "font 2, zol5x8.fnt"},
                            {"zolpeig.fnt", "font 5, zolpeig.fnt"},
                            {"zolmicr.fnt", "font 6, zolmicr.fnt"},
                            {"zol8x14.fnt", "font 7, zol8x14.fnt"},
                            {"zol9x14.fnt", "font 9, zol9x14.fnt"},
                            {"zol8x16.fnt", "font 10, zol8x16.fnt"},
                            {"zol16x16.fnt", "font 11, zol16x16.fnt, title"},
                            {"zol16x32.fnt", "font 12, zol16x32.fnt"}};
  for (const auto& f : files) {
    Font font;
    font.label = f[1];
    if (!readFontFile(data / f[0], font)) {
      std::fprintf(stderr, "font-sheet: %s: not a usable font file\n", (data / f[0]).c_str());
      return 1;
    }
    fonts.push_back(font);
  }
  // One block per font: its label, then the characters 32 to 126 in rows of 32
  // cells with a pixel between cells.
  const Font& label = fonts[0];
  // The label refers into fonts, so nothing may be added to that vector from here on. The width is
  // two margins of 4 and 32 cells of up to 16 pixels plus a gap: 552.
  Sheet sheet(4 + 32 * (16 + 1) + 4, label);
  for (const Font& f : fonts) {
    sheet.addRows(4);
    const int top = sheet.height();
    sheet.addRows(label.height + 2);
    sheet.text(f.label + "  (" + std::to_string(f.width) + " x " + std::to_string(f.height) + ")", 4, top);
    for (int line = 0; line < 3; ++line) {
      const int y = sheet.height();
      sheet.addRows(f.height + 1);
      for (int i = 0; i < 32; ++i) {
        const int code = 32 + line * 32 + i;
        // The third line starts at 96, so its last cell would be 127 and stays empty.
        if (code <= 126) sheet.glyph(f, code, 4 + i * (f.width + 1), y);
      }
    }
  }
  sheet.addRows(4);
  if (!sheet.write(argv[1])) {
    std::fprintf(stderr, "font-sheet: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
