#include "tools/rotate.h"

#include <array>

#include "tools/detail/transform_rows.h"
#include "ui/editor.h"

namespace tess {
namespace {

// An 8 x 8 block of pixels turned over its diagonal: in is eight rows of eight
// pixels, out[i] bit 7 - j takes in[j] bit 7 - i.
std::array<uint8_t, 8> transposed(const std::array<uint8_t, 8>& in) {
  uint64_t x = 0;
  for (uint8_t b : in) x = x << 8 | b;
  uint64_t t = (x ^ (x >> 7)) & 0x00AA00AA00AA00AAull;
  x ^= t ^ (t << 7);
  t = (x ^ (x >> 14)) & 0x0000CCCC0000CCCCull;
  x ^= t ^ (t << 14);
  t = (x ^ (x >> 28)) & 0x00000000F0F0F0F0ull;
  x ^= t ^ (t << 28);
  std::array<uint8_t, 8> out{};
  for (int i = 7; i >= 0; --i, x >>= 8) out[static_cast<std::size_t>(i)] = static_cast<uint8_t>(x);
  return out;
}

}  // namespace

// Destination row r, column k is saved column r of row h - k: the saved square read
// from its last row upwards and turned over its diagonal, 8 x 8 pixels at a time.
void rotateQuarter(Editor& ed, int16_t x, int16_t y, int16_t w, int16_t h, FarPointer buffer) {
  // A box wider than high would read saved rows before the buffer's start.
  if (w != h || !rectangleOnScreen(ed, x, y, w + 1, h + 1)) return;
  const uint32_t size = regionBufferSize(w, h);
  if (uint32_t{buffer.offset} + size > 0x10000) return;
  const uint8_t* saved = ed.pc.memory().span(pc::Memory::linear(buffer.segment, buffer.offset), size);
  if (saved == nullptr) return;
  const auto pitch = static_cast<uint32_t>(w / 8 + 3);
  const int blocks = (h + 8) / 8;
  std::array<RowBuffer, 8> rows{};
  for (int rb = 0; rb < blocks; ++rb) {
    for (int kb = 0; kb < blocks; ++kb) {
      std::array<uint8_t, 8> in{};
      for (int j = 0; j < 8; ++j) {
        const int from = h - 8 * kb - j;
        if (from >= 0) in[static_cast<std::size_t>(j)] = saved[pitch * static_cast<uint32_t>(from) + 1 + rb];
      }
      const std::array<uint8_t, 8> out = transposed(in);
      for (int i = 0; i < 8; ++i)
        rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(kb)] = out[static_cast<std::size_t>(i)];
    }
    for (int i = 0; i < 8 && 8 * rb + i <= h; ++i)
      writeRowPixels(ed, x, static_cast<int16_t>(y + 8 * rb + i), static_cast<int16_t>(w + 1),
                     rows[static_cast<std::size_t>(i)]);
  }
}

}  // namespace tess
