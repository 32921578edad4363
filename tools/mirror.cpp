/*
 * Mirrors a screen rectangle in place, working through row buffers. Both flips first reject a
 * rectangle that fails rectangleOnScreen, then read pixels with readRowPixels, rearrange them and
 * write them back to the same columns. Applying the same flip twice restores the picture.
 */
#include "tools/mirror.h"

#include <array>

#include "tools/detail/transform_rows.h"

namespace tess {
namespace {

constexpr std::array<uint8_t, 256> reversedBits() {
  std::array<uint8_t, 256> t{};
  for (int v = 0; v < 256; ++v) {
    int r = 0;
    // Bit b moves to bit 7 - b, so 0x01 becomes 0x80 and 0xB3 becomes 0xCD.
    for (int b = 0; b < 8; ++b) r |= ((v >> b) & 1) << (7 - b);
    t[static_cast<std::size_t>(v)] = static_cast<uint8_t>(r);
  }
  return t;
}
constexpr std::array<uint8_t, 256> ReversedBits = reversedBits();

// The first n pixels of row in reverse order: the bytes turned around and each byte's
// bits reversed put the zero padding in front, which a shift then takes off.
void reversePixels(RowBuffer& row, int n) {
  const int bytes = (n + 7) / 8;
  RowBuffer turned{};
  for (int i = 0; i < bytes; ++i)
    turned[static_cast<std::size_t>(i)] = ReversedBits[row[static_cast<std::size_t>(bytes - 1 - i)]];
  // For 12 pixels in 0xB3 0x40, turned holds 0x02 0xCD and pad is 4; shifting left by 4 across the
  // byte boundary gives 0x2C 0xD0. A multiple of 8 has pad 0 and needs no shift.
  const int pad = bytes * 8 - n;
  for (int i = 0; i < bytes; ++i) {
    const unsigned next = i + 1 < bytes ? turned[static_cast<std::size_t>(i + 1)] : 0u;
    row[static_cast<std::size_t>(i)] =
        static_cast<uint8_t>((unsigned{turned[static_cast<std::size_t>(i)]} << 8 | next) << pad >> 8);
  }
}

}  // namespace

void flipHorizontal(Editor& ed, int16_t x, int16_t y, int16_t w, int16_t h) {
  if (!rectangleOnScreen(ed, x, y, w, h)) return;
  RowBuffer row{};
  for (int r = 0; r < h; ++r) {
    const auto ry = static_cast<int16_t>(y + r);
    readRowPixels(ed, x, ry, w, row);
    reversePixels(row, w);
    writeRowPixels(ed, x, ry, w, row);
  }
}

void flipVertical(Editor& ed, int16_t x, int16_t y, int16_t w, int16_t h) {
  if (!rectangleOnScreen(ed, x, y, w, h)) return;
  RowBuffer upper{};
  RowBuffer lower{};
  // Height 5 exchanges rows 0 and 4, then 1 and 3. Height 1 exchanges nothing.
  for (int k = 0; k < h - 1 - k; ++k) {
    const auto top = static_cast<int16_t>(y + k);
    const auto bottom = static_cast<int16_t>(y + h - 1 - k);
    // Both rows are read before either is written, because the first write destroys the top row.
    readRowPixels(ed, x, top, w, upper);
    readRowPixels(ed, x, bottom, w, lower);
    writeRowPixels(ed, x, top, w, lower);
    writeRowPixels(ed, x, bottom, w, upper);
  }
}

}  // namespace tess
