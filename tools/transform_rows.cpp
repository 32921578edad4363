#include "tools/detail/transform_rows.h"

#include <algorithm>

#include "display/geometry.h"
#include "ui/editor.h"

namespace tess {
namespace {

// The screen bytes that hold n pixels from column x of row y, and the pixel offset of
// x in the first one. A screen row never crosses the end of its segment.
struct RowSpan {
  uint8_t* bytes = nullptr;
  int count = 0;
  int shift = 0;
};

RowSpan rowSpan(Editor& ed, int16_t x, int16_t y, int16_t n) {
  const PixelAddress at = pixelAddress(ed.display, x, y);
  RowSpan s;
  s.shift = x & 7;
  s.count = (s.shift + n + 7) / 8;
  s.bytes = ed.pc.memory().span(pc::Memory::linear(at.segment, at.offset), static_cast<std::size_t>(s.count));
  return s;
}

}  // namespace

bool rectangleOnScreen(const Editor& ed, int x, int y, int w, int h) {
  const ScreenLayout& l = ed.display.layout;
  return w >= 1 && h >= 1 && w <= rowBufferPixels && x >= 0 && y >= 0 && x + w - 1 <= l.maxX &&
         y + h - 1 <= l.maxY;
}

void readRowPixels(Editor& ed, int16_t x, int16_t y, int16_t n, RowBuffer& row) {
  row.fill(0);
  n = std::min(n, rowBufferPixels);
  if (n <= 0) return;
  const RowSpan s = rowSpan(ed, x, y, n);
  if (s.bytes == nullptr) return;
  const int chunks = (n + 7) / 8;
  for (int i = 0; i < chunks; ++i) {
    const unsigned hi = s.bytes[i];
    const unsigned lo = i + 1 < s.count ? s.bytes[i + 1] : 0u;
    row[static_cast<std::size_t>(i)] = static_cast<uint8_t>((hi << 8 | lo) << s.shift >> 8);
  }
  if (n % 8 != 0) row[static_cast<std::size_t>(chunks - 1)] &= static_cast<uint8_t>(0xFF00u >> (n % 8));
}

void writeRowPixels(Editor& ed, int16_t x, int16_t y, int16_t n, const RowBuffer& row) {
  n = std::min(n, rowBufferPixels);
  if (n <= 0) return;
  const RowSpan s = rowSpan(ed, x, y, n);
  if (s.bytes == nullptr) return;
  const int end = s.shift + n;  // bit position just past the run, from the first byte
  for (int j = 0; j < s.count; ++j) {
    const unsigned before = j > 0 ? row[static_cast<std::size_t>(j - 1)] : 0u;
    const unsigned here = j < static_cast<int>(row.size()) ? row[static_cast<std::size_t>(j)] : 0u;
    const auto value = static_cast<uint8_t>((before << 8 | here) >> s.shift);
    unsigned mask = 0xFF;
    if (j == 0) mask &= 0xFFu >> s.shift;
    if (j == s.count - 1 && end % 8 != 0) mask &= 0xFF00u >> (end % 8);
    s.bytes[j] = static_cast<uint8_t>((s.bytes[j] & ~mask) | (value & mask));
  }
}

}  // namespace tess
