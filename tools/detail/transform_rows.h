#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace tess {

struct Editor;

// The one-row buffer of the mirrors, the rotation and the scaling: a screen row's
// pixels packed from bit 7 of byte 0, as many as the widest screen (Hercules, 720
// pixels), with a spare byte for shifting.
constexpr int16_t rowBufferPixels = 720;
using RowBuffer = std::array<uint8_t, rowBufferPixels / 8 + 1>;

inline int rowPixel(const RowBuffer& row, int i) {
  return row[static_cast<std::size_t>(i >> 3)] >> (7 - (i & 7)) & 1;
}
inline void setRowPixel(RowBuffer& row, int i, int white) {
  const auto bit = static_cast<uint8_t>(0x80u >> (i & 7));
  uint8_t& b = row[static_cast<std::size_t>(i >> 3)];
  b = static_cast<uint8_t>(white != 0 ? b | bit : b & ~bit);
}

// True when columns x to x + w - 1 and rows y to y + h - 1 are all on the screen and
// w, h are at least 1 (and w fits the row buffer).
bool rectangleOnScreen(const Editor& ed, int x, int y, int w, int h);

// The n pixels of row y from column x into row, packed from its first bit; the bits
// after them are 0. The caller keeps the run on the screen.
void readRowPixels(Editor& ed, int16_t x, int16_t y, int16_t n, RowBuffer& row);
// The first n pixels of row onto row y from column x; the other pixels of the screen
// bytes at both ends keep their values.
void writeRowPixels(Editor& ed, int16_t x, int16_t y, int16_t n, const RowBuffer& row);

}  // namespace tess
