/*
 * Parses a glyph source line by line: the cell line sets the size and with it the glyph buffer,
 * then the 95 glyphs are read in strict code order and packed into bits. A deviation from the
 * format stops the read, with file and line in the message.
 */
#include "glyph_source.h"

#include <fstream>
#include <sstream>

bool readGlyphSource(const std::string& path, GlyphSource& out, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot open";
    return false;
  }
  // A reset width of 0 tells the check after the loop that no cell line was found.
  out = GlyphSource{};
  std::string line;
  int lineNo = 0;
  auto fail = [&](const std::string& what) {
    error = path + ":" + std::to_string(lineNo) + ": " + what;
    return false;
  };
  auto next = [&]() {
    if (!std::getline(in, line)) return false;
    ++lineNo;
    return true;
  };
  while (next()) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string keyword;
    words >> keyword >> out.width >> out.height;
    if (keyword != "cell" || !words || out.width < 1 || out.width > 32 || out.height < 1 || out.height > 64)
      return fail("expected \"cell W H\"");
    break;
  }
  if (out.width == 0) return fail("no cell line");
  out.glyphs.assign(static_cast<size_t>(95 * out.glyphSize()), 0);
  for (int code = 32; code <= 126; ++code) {
    if (!next()) return fail("missing glyph " + std::to_string(code));
    std::istringstream words(line);
    std::string keyword;
    int given = -1;
    words >> keyword >> given;
    if (keyword != "glyph" || given != code) return fail("expected glyph " + std::to_string(code));
    uint8_t* g = out.glyphs.data() + static_cast<size_t>(code - 32) * out.glyphSize();
    for (int row = 0; row < out.height; ++row) {
      if (!next()) return fail("glyph " + std::to_string(code) + " is short");
      // The length must match exactly, so a trailing space fails too.
      if (static_cast<int>(line.size()) != out.width)
        return fail("row is not " + std::to_string(out.width) + " wide");
      for (int x = 0; x < out.width; ++x) {
        // In a 12-wide cell x = 9 lands in the row's second byte as 0x40; the buffer starts
        // zeroed, so '.' needs no write.
        if (line[x] == '#')
          g[row * out.bytesPerRow() + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        else if (line[x] != '.')
          return fail("row holds something other than '#' and '.'");
      }
    }
  }
  return true;
}
