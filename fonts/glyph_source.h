#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A glyph source of fonts/glyphs/: "cell W H", then for each character 32 to 126
// "glyph CODE 'C'" followed by H rows of W characters ('#' ink, '.' paper). Lines
// starting with '#' before the cell line are comments.
struct GlyphSource {
  int width = 0;
  int height = 0;
  // 95 glyphs, each height rows of ceil(width / 8) bytes, leftmost pixel in bit 7.
  std::vector<uint8_t> glyphs;

  int bytesPerRow() const { return (width + 7) / 8; }
  int glyphSize() const { return height * bytesPerRow(); }
  const uint8_t* glyph(int code) const {
    return glyphs.data() + static_cast<size_t>(code - 32) * glyphSize();
  }
};

// Reads a glyph source; on a malformed file returns false with a message naming the line.
bool readGlyphSource(const std::string& path, GlyphSource& out, std::string& error);
