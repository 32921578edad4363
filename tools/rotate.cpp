#include "tools/rotate.h"

#include "app/editor.h"
#include "tools/transform_rows.h"

namespace tess {

void rotateQuarter(Editor& ed, int16_t x, int16_t y, int16_t w, int16_t h, FarPointer buffer) {
  // A box wider than high would read saved rows before the buffer's start.
  if (w != h || !rectangleOnScreen(ed, x, y, w + 1, h + 1)) return;
  const uint32_t size = regionBufferSize(w, h);
  if (uint32_t{buffer.offset} + size > 0x10000) return;
  const uint8_t* saved = ed.pc.memory().span(pc::Memory::linear(buffer.segment, buffer.offset), size);
  if (saved == nullptr) return;
  const auto pitch = static_cast<uint32_t>(w / 8 + 3);
  RowBuffer row{};
  for (int r = 0; r <= h; ++r) {
    // Column r of the saved rows, read upwards from the last.
    const uint8_t* column = saved + 1 + r / 8;
    const int bit = 7 - r % 8;
    row.fill(0);
    for (int k = 0; k <= w; ++k) {
      if ((column[pitch * static_cast<uint32_t>(h - k)] >> bit & 1) != 0)
        row[static_cast<std::size_t>(k >> 3)] |= static_cast<uint8_t>(0x80u >> (k & 7));
    }
    writeRowPixels(ed, x, static_cast<int16_t>(y + r), static_cast<int16_t>(w + 1), row);
  }
}

}  // namespace tess
