#include "host/front/frame_convert.h"

#include <algorithm>

namespace host {

void convertFrame(const pc::Frame& frame, uint32_t* out, int pitchWords) {
  const int width = frame.width, height = frame.height;
  if (width <= 0 || height <= 0 || frame.pixels.size() < static_cast<size_t>(width) * height) return;
  const uint8_t* src = frame.pixels.data();
  for (int y = 0; y < height; ++y, out += pitchWords, src += width) {
    // Branch-free, on locals that cannot alias, so that the row becomes vector code.
    const uint8_t* __restrict in = src;
    uint32_t* __restrict row = out;
    for (int x = 0; x < width; ++x) row[x] = argbBlack | ((0u - (in[x] & 1u)) & 0x00FFFFFFu);
  }
}

void drawCursor(const pc::CursorImage& cursor, int x, int y, uint32_t* out, int width, int height,
                int pitchWords) {
  constexpr int cell = 16;
  constexpr uint32_t rgb = 0x00FFFFFF;
  const int left = x - cursor.hotX;
  const int top = y - cursor.hotY;
  const int firstCol = std::max(0, -left), lastCol = std::min(cell, width - left);
  const int firstRow = std::max(0, -top), lastRow = std::min(cell, height - top);
  for (int r = firstRow; r < lastRow; ++r) {
    uint32_t* row = out + static_cast<std::ptrdiff_t>(top + r) * pitchWords + left;
    for (int c = firstCol; c < lastCol; ++c) {
      const uint16_t bit = static_cast<uint16_t>(0x8000 >> c);
      uint32_t p = row[c];
      if (!(cursor.screenMask[r] & bit)) p &= ~rgb;
      if (cursor.cursorMask[r] & bit) p ^= rgb;
      row[c] = p;
    }
  }
}

}  // namespace host
