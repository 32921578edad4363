#pragma once
#include <cstdint>

#include "pc/frame.h"
#include "pc/memory.h"

namespace pc {

// What the monitor is being sent: where the displayed page lies in memory and how
// the CRT controller walks it. Every adapter's mode comes down to one of these.
//
// Graphics: pixel row y is scan line ra = y mod linesPerRow of address row
// y div linesPerRow; its bytes start at
//   bankSize * (ra mod banks) + ((start + bytesPerRow * (y div linesPerRow)) mod bankSize)
// (CGA: 2 lines per row over 2 banks; Hercules: 4 over 4; EGA/VGA: 1 over 1).
// Text: cell (r, c) is the character and attribute word at
//   (start + 2 * (r * columns + c)) mod bankSize.
struct Scanout {
  enum class Kind : uint8_t { blank, text, graphics };

  Kind kind = Kind::blank;
  // A blank screen (video disabled) still belongs to a text or a graphics mode.
  bool graphicsMode = false;
  uint32_t base = 0;  // linear address of the page
  uint32_t start = 0;
  uint32_t bankSize = 0x2000;  // a power of two
  uint16_t bytesPerRow = 0;    // graphics
  uint16_t columns = 0;        // text
  uint16_t rows = 0;           // text
  uint8_t linesPerRow = 1;
  uint8_t banks = 1;
  int width = 0;
  int height = 0;

  bool operator==(const Scanout&) const = default;

  // The displayed memory lies within [base, base + extent()).
  uint32_t extent() const;
  // Graphics: the bytes of all banks from base, which rows address.
  uint32_t pageBytes() const { return bankSize * banks; }
  // Height over width of one pixel when the picture fills a 4:3 monitor.
  double pixelAspect() const;
};

// Linear address of the BIOS 8 x 8 character table (codes 0 to 127).
constexpr uint32_t romFontAddress = 0xFFA6E;

// Turns the displayed memory into a picture: 1 for a lit pixel, 0 for a dark one.
// Text is drawn in 8 x 8 cells with the ROM font; a cell's pixel is lit when its
// foreground (glyph bit set) or background colour is not black.
void renderScanout(const Memory& memory, const Scanout& scanout, Frame& out);
// Bytes firstByte .. firstByte + count - 1 of pixel row y of a graphics-mode scanout,
// eight pixels each with the leftmost in bit 7, a set bit lit: the pixels renderScanout
// draws there. False, and nothing written, for a text mode or a range off the screen.
bool graphicsRowBytes(const Memory& memory, const Scanout& scanout, int y, int firstByte, int count, uint8_t* out);
// A graphics scanout from a copy of its page (scanout.pageBytes() bytes from its base).
void renderGraphicsPage(const uint8_t* page, const Scanout& scanout, Frame& out);

}  // namespace pc
