/*
 * Draws the memory a Scanout describes into a Frame with one byte per pixel. Each renderer sizes
 * the frame first, then turns video or glyph bytes into eight pixels at a time through a table
 * built at compile time. Row addresses come from two helpers that the whole-page drawing and the
 * single-row reader share, so both find the same bytes. Addresses wrap within a bank by masking,
 * which relies on bankSize being a power of two.
 */
#include "pc/video_render.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace pc {
namespace {

using PixelOctet = std::array<uint8_t, 8>;

// One video byte as eight frame pixels, leftmost pixel in bit 7.
constexpr std::array<PixelOctet, 256> makeExpansion() {
  // Entry 81h, for example, is 1,0,0,0,0,0,0,1.
  std::array<PixelOctet, 256> table{};
  for (int v = 0; v < 256; ++v)
    for (int i = 0; i < 8; ++i) table[v][i] = static_cast<uint8_t>((v >> (7 - i)) & 1);
  return table;
}
constexpr std::array<PixelOctet, 256> expansion = makeExpansion();

constexpr int romFontChars = 128;
constexpr int cellPixels = 8;

void sizeFrame(const Scanout& s, Frame& out) {
  out.width = s.width;
  out.height = s.height;
  // resize() keeps old pixels when the size is unchanged, so the drawing that follows has to
  // overwrite them.
  out.pixels.resize(static_cast<size_t>(s.width) * s.height);
  out.pixelAspect = s.pixelAspect();
  out.graphics = s.graphicsMode;
}

// Where pixel row y of a graphics scanout lies: its bank, and its first byte there.
const uint8_t* rowBank(const uint8_t* page, const Scanout& s, int y) {
  return page + size_t{s.bankSize} * ((y % s.linesPerRow) % s.banks);
}
uint32_t rowFirst(const Scanout& s, int y) {
  return (s.start + uint32_t{s.bytesPerRow} * static_cast<uint32_t>(y / s.linesPerRow)) & (s.bankSize - 1);
}

void renderGraphics(const uint8_t* page, const Scanout& s, Frame& out) {
  if (!page) {
    std::fill(out.pixels.begin(), out.pixels.end(), 0);
    return;
  }
  const uint32_t mask = s.bankSize - 1;
  // dst runs on from row to row without a reset, so the width must be a multiple of 8 or later
  // rows would shift.
  const int bytes = s.width / cellPixels;
  uint8_t* dst = out.pixels.data();
  for (int y = 0; y < s.height; ++y) {
    const uint8_t* bank = rowBank(page, s, y);
    const uint32_t first = rowFirst(s, y);
    // Tested once per row, so a row that does not wrap needs no mask per byte. With a bank of
    // 2000h, a row of 80 bytes from 1FF0h takes 16 there and 64 from the bank's start.
    if (first + bytes <= s.bankSize) {
      const uint8_t* src = bank + first;
      for (int b = 0; b < bytes; ++b, dst += cellPixels)
        std::memcpy(dst, expansion[src[b]].data(), cellPixels);
    } else {
      // The row runs past the end of its bank and continues at the bank's start.
      for (int b = 0; b < bytes; ++b, dst += cellPixels)
        std::memcpy(dst, expansion[bank[(first + b) & mask]].data(), cellPixels);
    }
  }
}

void renderText(const Memory& memory, const Scanout& s, Frame& out) {
  const uint8_t* page = memory.span(s.base, s.bankSize);
  const uint8_t* font = memory.span(romFontAddress, romFontChars * cellPixels);
  if (!page || !font) {
    std::fill(out.pixels.begin(), out.pixels.end(), 0);
    return;
  }
  const uint32_t mask = s.bankSize - 1;
  for (int r = 0; r < s.rows; ++r) {
    for (int c = 0; c < s.columns; ++c) {
      const uint32_t at = (s.start + 2u * static_cast<uint32_t>(r * s.columns + c)) & mask;
      const uint8_t ch = page[at];
      // Masked separately, because with an odd start the character can be the bank's last byte and
      // its attribute the first.
      const uint8_t attr = page[(at + 1) & mask];
      const uint8_t fg = (attr & 0x0F) ? 0xFF : 0x00;
      const uint8_t bg = (attr & 0x70) ? 0xFF : 0x00;
      for (int line = 0; line < cellPixels; ++line) {
        // Codes above 127 have no table in ROM; they show as blank cells.
        const uint8_t glyph = ch < romFontChars ? font[ch * cellPixels + line] : 0;
        // Attribute 07h leaves the glyph as it is, 70h inverts it, and 77h lights the whole cell.
        const uint8_t lit = static_cast<uint8_t>((glyph & fg) | (~glyph & bg));
        // The cells must fit the frame: columns * 8 within width and rows * 8 within height, or
        // this points outside the row or buffer.
        uint8_t* dst =
            out.pixels.data() + static_cast<size_t>(r * cellPixels + line) * s.width + c * cellPixels;
        std::memcpy(dst, expansion[lit].data(), cellPixels);
      }
    }
  }
}

}  // namespace

uint32_t Scanout::extent() const {
  switch (kind) {
    case Kind::blank:
      return 0;
    case Kind::text:
      // Once the text wraps, any byte of the bank may be shown, so the extent stops at the whole
      // bank.
      return std::min<uint32_t>(bankSize, start + 2u * columns * rows);
    case Kind::graphics: {
      const uint32_t addressRows = (static_cast<uint32_t>(height) + linesPerRow - 1) / linesPerRow;
      // Only the last bank in use is cut short. For 640 x 200 over 2 banks of 2000h from start 0:
      // 8192 + 100 rows of 80 bytes = 16192. Both banks and linesPerRow must be at least 1.
      const uint32_t lastBank = std::min<uint32_t>(banks, linesPerRow) - 1;
      return bankSize * lastBank + std::min<uint32_t>(bankSize, start + uint32_t{bytesPerRow} * addressRows);
    }
  }
  return 0;
}

// 640 x 200 gives 2.4 and 640 x 480 gives 1.0; a zero height gives 1.0 instead of a division by
// zero.
double Scanout::pixelAspect() const { return height > 0 ? 0.75 * width / height : 1.0; }

void renderScanout(const Memory& memory, const Scanout& s, Frame& out) {
  sizeFrame(s, out);
  switch (s.kind) {
    case Scanout::Kind::blank:
      std::fill(out.pixels.begin(), out.pixels.end(), 0);
      break;
    case Scanout::Kind::text:
      renderText(memory, s, out);
      break;
    case Scanout::Kind::graphics:
      renderGraphics(memory.span(s.base, s.pageBytes()), s, out);
      break;
  }
}

bool graphicsRowBytes(const Memory& memory, const Scanout& s, int y, int firstByte, int count, uint8_t* out) {
  // Tests graphicsMode, not kind, so a blanked graphics screen gets past this and reads as dark.
  if (!s.graphicsMode || y < 0 || y >= s.height || firstByte < 0 || (firstByte + count) * cellPixels > s.width)
    return false;
  const uint8_t* page = s.kind == Scanout::Kind::graphics ? memory.span(s.base, s.pageBytes()) : nullptr;
  if (!page) {
    // A blank screen, or a page outside memory: dark, as renderScanout draws it.
    std::fill(out, out + count, uint8_t{0});
    return true;
  }
  const uint8_t* bank = rowBank(page, s, y);
  // Masked again because adding firstByte can itself pass the bank's end: 1FF0h + 20 becomes 4 in
  // a bank of 2000h.
  const uint32_t first = (rowFirst(s, y) + static_cast<uint32_t>(firstByte)) & (s.bankSize - 1);
  if (first + static_cast<uint32_t>(count) <= s.bankSize) {
    std::memcpy(out, bank + first, static_cast<std::size_t>(count));
  } else {
    for (int b = 0; b < count; ++b) out[b] = bank[(first + b) & (s.bankSize - 1)];
  }
  return true;
}

void renderGraphicsPage(const uint8_t* page, const Scanout& s, Frame& out) {
  // A null page still yields a frame of the right size, all dark.
  sizeFrame(s, out);
  renderGraphics(page, s, out);
}

}  // namespace pc
