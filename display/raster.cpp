#include "display/raster.h"

#include <algorithm>
#include <utility>

#include "app/editor.h"
#include "display/geometry.h"
#include "display/input.h"
#include "display/patterns.h"

namespace tess {
namespace {

enum class RunOp { replace, clearWhereSet, clearWhereClear, exclusiveOr, inclusiveOr };

uint8_t combine(RunOp op, uint8_t screen, uint8_t pattern, uint8_t mask) {
  switch (op) {
    case RunOp::replace:
      return static_cast<uint8_t>((screen & ~mask) | (pattern & mask));
    case RunOp::clearWhereSet:
      return static_cast<uint8_t>(screen & ~(pattern & mask));
    case RunOp::clearWhereClear:
      return static_cast<uint8_t>(screen & ~(~pattern & mask));
    case RunOp::exclusiveOr:
      return static_cast<uint8_t>(screen ^ (pattern & mask));
    case RunOp::inclusiveOr:
      return static_cast<uint8_t>(screen | (pattern & mask));
  }
  return screen;
}

uint32_t screenByte(const Editor& ed, uint16_t offset) {
  return pc::Memory::linear(ed.display.geometry.segment, offset);
}

uint32_t farByte(FarPointer p, uint32_t index) {
  return pc::Memory::linear(p.segment, static_cast<uint16_t>(p.offset + index));
}

void applyByte(Editor& ed, uint16_t offset, RunOp op, uint8_t pattern, uint8_t mask) {
  if (mask == 0) return;
  auto& mem = ed.pc.memory();
  const uint32_t a = screenByte(ed, offset);
  mem.write8(a, combine(op, mem.read8(a), pattern, mask));
}

// The n pixels from (x, y) with the top n bits of b; the run may cross into the next
// screen byte of the same row.
void applyRun(Editor& ed, int16_t x, int16_t y, int16_t n, uint8_t b, RunOp op) {
  if (n <= 0) return;
  if (n > 8) n = 8;
  const PixelAddress at = pixelAddress(ed.display, x, y);
  const int shift = 7 - at.bit;
  const auto runMask = static_cast<uint16_t>((0xFF00u << (8 - n)) & 0xFF00u);
  const auto pattern = static_cast<uint16_t>((uint16_t{b} << 8) >> shift);
  const auto shiftedMask = static_cast<uint16_t>(runMask >> shift);
  applyByte(ed, at.offset, op, static_cast<uint8_t>(pattern >> 8), static_cast<uint8_t>(shiftedMask >> 8));
  applyByte(ed, static_cast<uint16_t>(at.offset + 1), op, static_cast<uint8_t>(pattern),
            static_cast<uint8_t>(shiftedMask));
}

// Pixels x1..x2 of row y against the byte-aligned pattern v.
void applySpan(Editor& ed, int16_t x1, int16_t y, int16_t x2, uint8_t v, RunOp op) {
  if (x1 > x2) return;
  const PixelAddress first = pixelAddress(ed.display, x1, y);
  const int firstByte = x1 >> 3;
  const int lastByte = x2 >> 3;
  const uint8_t leftMask = static_cast<uint8_t>(0xFFu >> (x1 & 7));
  const uint8_t rightMask = static_cast<uint8_t>(0xFFu << (7 - (x2 & 7)));
  if (firstByte == lastByte) {
    applyByte(ed, first.offset, op, v, static_cast<uint8_t>(leftMask & rightMask));
    return;
  }
  uint16_t offset = first.offset;
  applyByte(ed, offset++, op, v, leftMask);
  for (int i = firstByte + 1; i < lastByte; ++i) applyByte(ed, offset++, op, v, 0xFF);
  applyByte(ed, offset, op, v, rightMask);
}

void setPixel(Editor& ed, int16_t x, int16_t y, bool white) {
  applyRun(ed, x, y, 1, white ? 0xFF : 0x00, RunOp::replace);
}

void xorPixel(Editor& ed, int16_t x, int16_t y) { applyRun(ed, x, y, 1, 0xFF, RunOp::exclusiveOr); }

// Runs `perByte(address, index)` over height rows of width bytes from the byte
// holding x, stepping rows as the adapter interleaves them.
template <typename PerByte>
void forEachBlockByte(Editor& ed, int16_t x, int16_t y, int16_t widthBytes, int16_t height, PerByte perByte) {
  if (widthBytes <= 0 || height <= 0) return;
  const auto w = static_cast<uint16_t>(widthBytes);
  uint16_t offset = pixelAddress(ed.display, x, y).offset;
  for (int16_t row = 0; row < height; ++row) {
    for (uint16_t i = 0; i < w; ++i) perByte(screenByte(ed, static_cast<uint16_t>(offset + i)), row, i);
    offset = nextRowOffset(ed.display.geometry, static_cast<uint16_t>(offset + w), w);
  }
}

// Mouse functions 2 and 1 around a direct screen write, so that the driver's saved
// background under the cursor stays right.
struct CursorHidden {
  explicit CursorHidden(Editor& editor) : ed(editor) { hideMouse(ed); }
  ~CursorHidden() { showMouse(ed); }
  CursorHidden(const CursorHidden&) = delete;
  CursorHidden& operator=(const CursorHidden&) = delete;
  Editor& ed;
};

// The 8 pixels from (x, y) as one byte, most significant bit first.
uint8_t readEight(Editor& ed, int16_t x, int16_t y) {
  const PixelAddress at = pixelAddress(ed.display, x, y);
  const auto& mem = ed.pc.memory();
  const uint16_t pair = static_cast<uint16_t>(mem.read8(screenByte(ed, at.offset)) << 8 |
                                              mem.read8(screenByte(ed, static_cast<uint16_t>(at.offset + 1))));
  return static_cast<uint8_t>(pair >> at.bit >> 1 & 0xFF);
}

// A frame's top or bottom row: a span when it is wide, else a short byte run.
void frameRow(Editor& ed, int16_t x1, int16_t y, int16_t x2, uint8_t v) {
  if (x2 - x1 > 8)
    hLine(ed, x1, y, x2, v);
  else
    blitReplace(ed, x1, y, static_cast<int16_t>(x2 - x1), v);
}

}  // namespace

void blitReplace(Editor& ed, int16_t x, int16_t y, int16_t n, uint8_t b) { applyRun(ed, x, y, n, b, RunOp::replace); }
void blitClearWhereSet(Editor& ed, int16_t x, int16_t y, int16_t n, uint8_t b) {
  applyRun(ed, x, y, n, b, RunOp::clearWhereSet);
}
void blitClearWhereClear(Editor& ed, int16_t x, int16_t y, int16_t n, uint8_t b) {
  applyRun(ed, x, y, n, b, RunOp::clearWhereClear);
}
void blitXor(Editor& ed, int16_t x, int16_t y, int16_t n, uint8_t b) { applyRun(ed, x, y, n, b, RunOp::exclusiveOr); }
void blitOr(Editor& ed, int16_t x, int16_t y, int16_t n, uint8_t b) { applyRun(ed, x, y, n, b, RunOp::inclusiveOr); }

void hLine(Editor& ed, int16_t x1, int16_t y, int16_t x2, uint8_t v) {
  CursorHidden hidden(ed);
  applySpan(ed, x1, y, x2, v, RunOp::replace);
}

void xorHLine(Editor& ed, int16_t x1, int16_t y, int16_t x2, uint8_t v) {
  CursorHidden hidden(ed);
  applySpan(ed, x1, y, x2, v, RunOp::exclusiveOr);
}

void fillBytes(Editor& ed, int16_t x, int16_t y, int16_t widthBytes, int16_t height, uint16_t value) {
  CursorHidden hidden(ed);
  auto& mem = ed.pc.memory();
  const auto v = static_cast<uint8_t>(value >> 8);
  forEachBlockByte(ed, x, y, widthBytes, height, [&](uint32_t a, int16_t, uint16_t) { mem.write8(a, v); });
}

void invertBytes(Editor& ed, int16_t x, int16_t y, int16_t widthBytes, int16_t height) {
  CursorHidden hidden(ed);
  auto& mem = ed.pc.memory();
  forEachBlockByte(ed, x, y, widthBytes, height,
                   [&](uint32_t a, int16_t, uint16_t) { mem.write8(a, static_cast<uint8_t>(~mem.read8(a))); });
}

int16_t getPixel(Editor& ed, int16_t x, int16_t y) {
  const PixelAddress at = pixelAddress(ed.display, x, y);
  return static_cast<int16_t>(ed.pc.memory().read8(screenByte(ed, at.offset)) >> at.bit & 1);
}

void saveRect(Editor& ed, int16_t x, int16_t y, int16_t width, int16_t height, FarPointer buffer) {
  CursorHidden hidden(ed);
  auto& mem = ed.pc.memory();
  forEachBlockByte(ed, x, y, static_cast<int16_t>(width / 8), height, [&](uint32_t a, int16_t row, uint16_t i) {
    mem.write8(farByte(buffer, uint32_t{rectBufferPitch} * static_cast<uint32_t>(row) + i), mem.read8(a));
  });
}

void restoreRect(Editor& ed, int16_t x, int16_t y, int16_t width, int16_t height, FarPointer buffer) {
  CursorHidden hidden(ed);
  auto& mem = ed.pc.memory();
  forEachBlockByte(ed, x, y, static_cast<int16_t>(width / 8), height, [&](uint32_t a, int16_t row, uint16_t i) {
    mem.write8(a, mem.read8(farByte(buffer, uint32_t{rectBufferPitch} * static_cast<uint32_t>(row) + i)));
  });
}

void saveRegion(Editor& ed, int16_t x, int16_t y, int16_t w, int16_t h, FarPointer buffer) {
  if (w < 0 || h < 0) return;
  CursorHidden hidden(ed);
  auto& mem = ed.pc.memory();
  const uint32_t pitch = static_cast<uint32_t>(w / 8 + 3);
  const int pixels = w + 1;
  for (int row = 0; row <= h; ++row) {
    const auto py = static_cast<int16_t>(y + row);
    const uint32_t base = pitch * static_cast<uint32_t>(row);
    mem.write8(farByte(buffer, base), 0);
    uint32_t i = 1;
    for (int done = 0; done < pixels; done += 8, ++i) {
      uint8_t bits = readEight(ed, static_cast<int16_t>(x + done), py);
      if (pixels - done < 8) bits = static_cast<uint8_t>(bits & (0xFF00u >> (pixels - done)));
      mem.write8(farByte(buffer, base + i), bits);
    }
    for (; i < pitch; ++i) mem.write8(farByte(buffer, base + i), 0);
  }
}

void restoreRegion(Editor& ed, int16_t x, int16_t y, int16_t w, int16_t h, FarPointer buffer) {
  if (w < 0 || h < 0) return;
  CursorHidden hidden(ed);
  const auto& mem = ed.pc.memory();
  const uint32_t pitch = static_cast<uint32_t>(w / 8 + 3);
  const int pixels = w + 1;
  for (int row = 0; row <= h; ++row) {
    const auto py = static_cast<int16_t>(y + row);
    const uint32_t base = pitch * static_cast<uint32_t>(row);
    uint32_t i = 1;
    for (int done = 0; done < pixels; done += 8, ++i) {
      const auto px = static_cast<int16_t>(x + done);
      const auto n = static_cast<int16_t>(std::min(8, pixels - done));
      // Black first, then the saved white pixels or'ed back.
      applyRun(ed, px, py, n, 0xFF, RunOp::clearWhereSet);
      applyRun(ed, px, py, n, mem.read8(farByte(buffer, base + i)), RunOp::inclusiveOr);
    }
  }
}

bool lineColourIsBlack(const Editor& ed) {
  return ed.tools.activeToolItem == 8 && ed.tools.selectedColour == 1 && ed.tools.boxInkFlag == 1 &&
         ed.display.lastBoxStyle == 0;
}

void drawLine(Editor& ed, int16_t x1, int16_t y1, int16_t x2, int16_t y2, DrawMode mode) {
  if (x2 < x1) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const bool white = !lineColourIsBlack(ed);
  auto plot = [&](int px, int py) {
    const auto sx = static_cast<int16_t>(px);
    const auto sy = static_cast<int16_t>(py);
    if (mode == DrawMode::exclusiveOr)
      xorPixel(ed, sx, sy);
    else
      setPixel(ed, sx, sy, white);
  };
  int dx = x2 - x1;
  int dy = y2 - y1;
  const int yStep = dy < 0 ? -1 : 1;
  if (dy < 0) dy = -dy;
  const bool steep = dx < dy;
  if (steep) std::swap(dx, dy);
  plot(x1, y1);
  int e = 2 * dy - dx;
  int j = 0;
  for (int i = 1; i <= dx; ++i) {
    const bool up = e > 0;
    if (up) ++j;
    if (steep)
      plot(x1 + j, y1 + yStep * i);
    else
      plot(x1 + i, y1 + yStep * j);
    e += up ? 2 * (dy - dx) : 2 * dy;
  }
}

void plotRun(Editor& ed, int16_t x, int16_t y, int16_t n, DrawMode mode) {
  const ScreenLayout& l = ed.display.layout;
  if (x < l.drawLeft || x > l.drawRight || y < l.drawTop || y > l.drawBottom) return;
  if (mode == DrawMode::exclusiveOr) {
    xorPixel(ed, x, y);
    return;
  }
  const uint8_t v = ed.tools.drawColour == 1 ? 0x00 : 0xFF;
  for (int done = 0; done < n; done += 8)
    applyRun(ed, static_cast<int16_t>(x + done), y, static_cast<int16_t>(std::min(8, n - done)), v, RunOp::replace);
}

void drawBox(Editor& ed, int16_t style, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t pattern,
             FarPointer bitmap) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  ed.display.lastBoxStyle = static_cast<uint8_t>(style);
  bool framed = false;
  switch (style) {
    case boxFrameOnly:
      framed = true;
      break;
    case boxPatternFramed:
    case boxPattern:
      for (int16_t y = y1; y <= y2; ++y) fillPatternSpan(ed, pattern, x1, x2, y);
      framed = style == boxPatternFramed;
      break;
    case boxBitmapFramed:
    case boxBitmap: {
      // Bytes follow each other row after row with no gap; a row takes one byte per
      // 8 pixels started left of x2.
      uint32_t next = 0;
      for (int16_t y = y1; y <= y2; ++y)
        for (int pos = x1; pos < x2; pos += 8) {
          const uint8_t b = ed.pc.memory().read8(farByte(bitmap, next++));
          const auto n = static_cast<int16_t>(pos + 7 <= x2 ? 8 : x2 - pos);
          blitReplace(ed, static_cast<int16_t>(pos), y, n, b);
        }
      framed = style == boxBitmapFramed;
      break;
    }
    case boxBlack:
    case boxBlackFramed:
      for (int16_t y = y1; y <= y2; ++y) {
        if (x2 - x1 >= 8)
          hLine(ed, x1, y, x2, 0x00);
        else
          blitReplace(ed, x1, y, static_cast<int16_t>(x2 - x1), 0x00);
      }
      framed = style == boxBlackFramed;
      break;
    default:
      break;
  }
  if (!framed) return;
  const uint8_t v = lineColourIsBlack(ed) ? 0x00 : 0xFF;
  frameRow(ed, x1, y1, x2, v);
  frameRow(ed, x1, y2, x2, v);
  drawLine(ed, x1, y1, x1, y2, DrawMode::set);
  drawLine(ed, x2, y1, x2, y2, DrawMode::set);
}

}  // namespace tess
