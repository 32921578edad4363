/*
 * Draws on the adapter's one-bit-per-pixel screen and copies parts of it to and from buffers. Runs
 * and spans go through applyRun and applySpan, which mask partly covered bytes and let combine
 * work out the new value; blocks and regions go row by row through SegmentBytes. Addresses come
 * from pixelAddress and nextRowOffset, so the adapter and geometry must be set before anything is
 * drawn. The span, block and region routines hide the mouse cursor while they work; the blit
 * routines, single pixels and drawLine do not hide it themselves.
 */
#include "display/raster.h"

#include <algorithm>
#include <utility>

#include "display/display.h"
#include "display/geometry.h"
#include "display/input.h"
#include "display/patterns.h"

namespace tess {
namespace {

enum class RunOp { replace, clearWhereSet, clearWhereClear, exclusiveOr, inclusiveOr };

// Bits outside mask keep their screen value in each operation. With screen AAh, pattern CCh and
// mask 3Ch, replace gives 8Eh, clearWhereSet A2h, clearWhereClear 8Ah, exclusiveOr A6h and
// inclusiveOr AEh.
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

uint32_t screenByte(const Display& ed, uint16_t offset) {
  return pc::Memory::linear(ed.display.geometry.segment, offset);
}

uint32_t farByte(FarPointer p, uint32_t index) {
  // The cast keeps the sum inside the segment: one past FFFFh is 0000h, not the next 64 KB.
  return pc::Memory::linear(p.segment, static_cast<uint16_t>(p.offset + index));
}

// count bytes from segment:offset, reached directly when they lie inside the segment,
// otherwise one at a time with the 16-bit offset wrapping as a far pointer's does.
class SegmentBytes {
 public:
  SegmentBytes(pc::Memory& mem, uint16_t segment, uint16_t offset, uint32_t count)
      : mem_(mem), segment_(segment), offset_(offset) {
    // Four bytes at FFFCh end exactly at the segment's end and are still reached directly; four at
    // FFFEh go on at 0000h and need the slow way.
    if (uint32_t{offset} + count <= 0x10000) direct_ = mem.span(pc::Memory::linear(segment, offset), count);
  }
  uint8_t get(uint32_t i) const {
    return direct_ ? direct_[i]
                   : mem_.read8(pc::Memory::linear(segment_, static_cast<uint16_t>(offset_ + i)));
  }
  void set(uint32_t i, uint8_t v) {
    if (direct_)
      direct_[i] = v;
    else
      mem_.write8(pc::Memory::linear(segment_, static_cast<uint16_t>(offset_ + i)), v);
  }

 private:
  pc::Memory& mem_;
  uint16_t segment_;
  uint16_t offset_;
  // Null sends get and set through mem_ byte by byte, both for a wrapping range and when span
  // gives no pointer.
  uint8_t* direct_ = nullptr;
};

void applyByte(Display& ed, uint16_t offset, RunOp op, uint8_t pattern, uint8_t mask) {
  // A run that ends on a byte boundary has an empty mask for its second byte, which is then
  // neither read nor written.
  if (mask == 0) return;
  auto& mem = ed.pc.memory();
  const uint32_t a = screenByte(ed, offset);
  mem.write8(a, combine(op, mem.read8(a), pattern, mask));
}

// The n pixels from (x, y) with the top n bits of b; the run may cross into the next
// screen byte of the same row.
void applyRun(Display& ed, int16_t x, int16_t y, int16_t n, uint8_t b, RunOp op) {
  if (n <= 0) return;
  // One pattern byte holds no more than eight pixels, so longer runs are cut; plotRun splits its
  // own for this reason.
  if (n > 8) n = 8;
  const PixelAddress at = pixelAddress(ed.display, x, y);
  const int shift = 7 - at.bit;
  // Mask and pattern are built in the high byte of a word and shifted right together, so that the
  // low byte catches what spills over. For x 5 and n 6 the mask FC00h shifted by 5 is 07E0h: 07h
  // for pixels 5 to 7, E0h for 8 to 10.
  const auto runMask = static_cast<uint16_t>((0xFF00u << (8 - n)) & 0xFF00u);
  const auto pattern = static_cast<uint16_t>((uint16_t{b} << 8) >> shift);
  const auto shiftedMask = static_cast<uint16_t>(runMask >> shift);
  applyByte(ed, at.offset, op, static_cast<uint8_t>(pattern >> 8), static_cast<uint8_t>(shiftedMask >> 8));
  applyByte(ed, static_cast<uint16_t>(at.offset + 1), op, static_cast<uint8_t>(pattern),
            static_cast<uint8_t>(shiftedMask));
}

// Pixels x1..x2 of row y against the byte-aligned pattern v.
void applySpan(Display& ed, int16_t x1, int16_t y, int16_t x2, uint8_t v, RunOp op) {
  // The ends are not swapped here: a reversed span paints nothing.
  if (x1 > x2) return;
  const PixelAddress first = pixelAddress(ed.display, x1, y);
  const int firstByte = x1 >> 3;
  const int lastByte = x2 >> 3;
  // For x 3 to 17 the left mask is 1Fh, the right one C0h, and the byte between is written whole.
  // When both ends share a byte the masks are and'ed: x 3 to 5 gives 1Fh and FCh, so 1Ch.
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

void setPixel(Display& ed, int16_t x, int16_t y, bool white) {
  applyRun(ed, x, y, 1, white ? 0xFF : 0x00, RunOp::replace);
}

void xorPixel(Display& ed, int16_t x, int16_t y) { applyRun(ed, x, y, 1, 0xFF, RunOp::exclusiveOr); }

// Runs `perRow(rowBytes, row)` over height rows of width bytes from the byte holding
// x, stepping rows as the adapter interleaves them.
template <typename PerRow>
void forEachBlockRow(Display& ed, int16_t x, int16_t y, int16_t widthBytes, int16_t height, PerRow perRow) {
  if (widthBytes <= 0 || height <= 0) return;
  const auto w = static_cast<uint16_t>(widthBytes);
  // x is rounded down to its byte, so a block at x 13 begins at pixel 8.
  uint16_t offset = pixelAddress(ed.display, x, y).offset;
  for (int16_t row = 0; row < height; ++row) {
    SegmentBytes bytes(ed.pc.memory(), ed.display.geometry.segment, offset, w);
    perRow(bytes, row, w);
    // nextRowOffset expects the address just past the row's bytes, hence the added w.
    offset = nextRowOffset(ed.display.geometry, static_cast<uint16_t>(offset + w), w);
  }
}

// Mouse functions 2 and 1 around a direct screen write, so that the driver's saved
// background under the cursor stays right.
struct CursorHidden {
  explicit CursorHidden(Display& editor) : ed(editor) { hideMouse(ed); }
  ~CursorHidden() { showMouse(ed); }
  // A copy would show the cursor a second time when it is destroyed.
  CursorHidden(const CursorHidden&) = delete;
  CursorHidden& operator=(const CursorHidden&) = delete;
  Display& ed;
};

// A frame's top or bottom row: a span when it is wide, else a short byte run.
void frameRow(Display& ed, int16_t x1, int16_t y, int16_t x2, uint8_t v) {
  // The span includes x2, the short run stops one pixel before it. drawBox fills that corner with
  // its right-hand line, in the same ink.
  if (x2 - x1 > 8)
    hLine(ed, x1, y, x2, v);
  else
    blitReplace(ed, x1, y, static_cast<int16_t>(x2 - x1), v);
}

}  // namespace

// The top bit of b lands on pixel x wherever x lies in its byte, unlike the pattern of hLine,
// which stays tied to the screen's byte columns. This holds for all the blit routines.
void blitReplace(Display& ed, int16_t x, int16_t y, int16_t n, uint8_t b) {
  applyRun(ed, x, y, n, b, RunOp::replace);
}
void blitClearWhereSet(Display& ed, int16_t x, int16_t y, int16_t n, uint8_t b) {
  applyRun(ed, x, y, n, b, RunOp::clearWhereSet);
}
void blitClearWhereClear(Display& ed, int16_t x, int16_t y, int16_t n, uint8_t b) {
  applyRun(ed, x, y, n, b, RunOp::clearWhereClear);
}
void blitXor(Display& ed, int16_t x, int16_t y, int16_t n, uint8_t b) {
  applyRun(ed, x, y, n, b, RunOp::exclusiveOr);
}
void blitOr(Display& ed, int16_t x, int16_t y, int16_t n, uint8_t b) {
  applyRun(ed, x, y, n, b, RunOp::inclusiveOr);
}

void hLine(Display& ed, int16_t x1, int16_t y, int16_t x2, uint8_t v) {
  CursorHidden hidden(ed);
  applySpan(ed, x1, y, x2, v, RunOp::replace);
}

void xorHLine(Display& ed, int16_t x1, int16_t y, int16_t x2, uint8_t v) {
  CursorHidden hidden(ed);
  applySpan(ed, x1, y, x2, v, RunOp::exclusiveOr);
}

void fillBytes(Display& ed, int16_t x, int16_t y, int16_t widthBytes, int16_t height, uint16_t value) {
  CursorHidden hidden(ed);
  // Only the high byte of value is used: FF00h and FFFFh both fill with white.
  const auto v = static_cast<uint8_t>(value >> 8);
  forEachBlockRow(ed, x, y, widthBytes, height, [&](SegmentBytes& row, int16_t, uint16_t w) {
    for (uint16_t i = 0; i < w; ++i) row.set(i, v);
  });
}

void invertBytes(Display& ed, int16_t x, int16_t y, int16_t widthBytes, int16_t height) {
  CursorHidden hidden(ed);
  forEachBlockRow(ed, x, y, widthBytes, height, [&](SegmentBytes& row, int16_t, uint16_t w) {
    for (uint16_t i = 0; i < w; ++i) row.set(i, static_cast<uint8_t>(~row.get(i)));
  });
}

int16_t getPixel(Display& ed, int16_t x, int16_t y) {
  const PixelAddress at = pixelAddress(ed.display, x, y);
  // The shift binds tighter than the and, so the result is the pixel's own bit: 1 for white, 0 for
  // black.
  return static_cast<int16_t>(ed.pc.memory().read8(screenByte(ed, at.offset)) >> at.bit & 1);
}

namespace {

// Buffer rows lie rectBufferPitch apart however narrow the block is, and a row with more bytes
// than that would run into the next. The offset wraps within the buffer's segment.
SegmentBytes rectRow(Display& ed, FarPointer buffer, int16_t row, uint16_t w) {
  return SegmentBytes(ed.pc.memory(), buffer.segment,
                      static_cast<uint16_t>(buffer.offset + rectBufferPitch * static_cast<uint16_t>(row)), w);
}

}  // namespace

void saveRect(Display& ed, int16_t x, int16_t y, int16_t width, int16_t height, FarPointer buffer) {
  CursorHidden hidden(ed);
  // The width is rounded down to whole bytes: 20 pixels copy 2 bytes a row, and fewer than 8 copy
  // nothing. restoreRect rounds alike, so the same arguments put back what was saved.
  forEachBlockRow(ed, x, y, static_cast<int16_t>(width / 8), height,
                  [&](SegmentBytes& screen, int16_t row, uint16_t w) {
                    SegmentBytes saved = rectRow(ed, buffer, row, w);
                    for (uint16_t i = 0; i < w; ++i) saved.set(i, screen.get(i));
                  });
}

void restoreRect(Display& ed, int16_t x, int16_t y, int16_t width, int16_t height, FarPointer buffer) {
  CursorHidden hidden(ed);
  forEachBlockRow(ed, x, y, static_cast<int16_t>(width / 8), height,
                  [&](SegmentBytes& screen, int16_t row, uint16_t w) {
                    const SegmentBytes saved = rectRow(ed, buffer, row, w);
                    for (uint16_t i = 0; i < w; ++i) screen.set(i, saved.get(i));
                  });
}

// A region row in the buffer is one unused byte, then the pixels from x, most
// significant bit first, then zero bits up to the row's (w div 8) + 3 bytes. On the
// screen the w + 1 pixels from x touch at most (w + 8) / 8 + 1 bytes.
struct RegionRow {
  uint32_t pitch;  // bytes of a buffer row
  // chunks counts the groups of eight pixels, the last perhaps partial, and shift is the place of
  // x in its first screen byte.
  int pixels, chunks, shift;
};

// Each row of the region: its screen bytes and its buffer row.
template <class Fn>
void forEachRegionRow(Display& ed, int16_t x, int16_t y, int16_t w, int16_t h, FarPointer buffer, Fn&& fn) {
  // w and h are the distances to the last column and row, so 0 means one pixel and only negative
  // values are empty.
  if (w < 0 || h < 0) return;
  CursorHidden hidden(ed);
  const int pixels = w + 1;
  // With x 5 and w 20 there are 21 pixels in 3 chunks, shift 5 and pitch 5: the unused byte, three
  // of pixels and one of zeros. As the pitch follows from w, a region must be restored with the
  // width it was saved with.
  const RegionRow r{static_cast<uint32_t>(w / 8 + 3), pixels, (pixels + 7) / 8, x & 7};
  for (int row = 0; row <= h; ++row) {
    const PixelAddress at = pixelAddress(ed.display, x, static_cast<int16_t>(y + row));
    // One byte more than chunks, because a shifted chunk takes its last bits from the byte after
    // it.
    SegmentBytes screen(ed.pc.memory(), ed.display.geometry.segment, at.offset, static_cast<uint32_t>(r.chunks + 1));
    SegmentBytes saved(ed.pc.memory(), buffer.segment,
                       static_cast<uint16_t>(buffer.offset + r.pitch * static_cast<uint32_t>(row)), r.pitch);
    fn(screen, saved, r);
  }
}

void saveRegion(Display& ed, int16_t x, int16_t y, int16_t w, int16_t h, FarPointer buffer) {
  forEachRegionRow(ed, x, y, w, h, buffer, [](const SegmentBytes& screen, SegmentBytes& saved, const RegionRow& r) {
    saved.set(0, 0);
    for (int i = 0; i < r.chunks; ++i) {
      // Two neighbouring screen bytes are joined so that eight pixels can be cut out at any shift:
      // 07h and E0h with shift 5 give FCh.
      const unsigned pair = static_cast<unsigned>(screen.get(static_cast<uint32_t>(i)) << 8 |
                                                  screen.get(static_cast<uint32_t>(i + 1)));
      auto bits = static_cast<uint8_t>(pair << r.shift >> 8);
      const int left = r.pixels - 8 * i;
      // The last chunk also picks up screen pixels right of the region; with 5 pixels left the
      // mask F8h drops them.
      if (left < 8) bits = static_cast<uint8_t>(bits & (0xFF00u >> left));
      saved.set(static_cast<uint32_t>(i + 1), bits);
    }
    for (uint32_t i = static_cast<uint32_t>(r.chunks + 1); i < r.pitch; ++i) saved.set(i, 0);
  });
}

// Black first, then the saved pixels or'ed back: the same as replacing the region's
// pixels with the saved ones, which is what is done here, a screen byte at a time.
void restoreRegion(Display& ed, int16_t x, int16_t y, int16_t w, int16_t h, FarPointer buffer) {
  forEachRegionRow(ed, x, y, w, h, buffer, [](SegmentBytes& screen, const SegmentBytes& saved, const RegionRow& r) {
    for (int i = 0; i < r.chunks; ++i) {
      const int n = std::min(8, r.pixels - 8 * i);
      // The mask lies over the screen just as the pixels do: 5 pixels at shift 5 give 07C0h, so
      // 07h in the first byte and C0h in the second.
      const auto mask = static_cast<uint16_t>(((0xFF00u << (8 - n)) & 0xFF00u) >> r.shift);
      const auto bits = static_cast<uint16_t>((saved.get(static_cast<uint32_t>(i + 1)) << 8) >> r.shift);
      const auto first = static_cast<uint32_t>(i);
      screen.set(first, static_cast<uint8_t>((screen.get(first) & ~(mask >> 8)) | ((bits & mask) >> 8)));
      // When the chunk does not spill over, the next byte is left alone; it may lie outside the
      // region.
      if (mask & 0xFF) {
        const uint8_t lo = static_cast<uint8_t>(mask);
        screen.set(first + 1, static_cast<uint8_t>((screen.get(first + 1) & ~lo) | (bits & lo)));
      }
    }
  });
}

void drawLine(Display& ed, int16_t x1, int16_t y1, int16_t x2, int16_t y2, DrawMode mode, Ink ink) {
  // Going from left to right whichever end is given first picks the same pixels both ways, so an
  // exclusive-or line can be erased with its ends exchanged.
  if (x2 < x1) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const bool white = ink == Ink::white;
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
  // After this swap i counts along the longer axis and j along the shorter one, which leaves no
  // gaps in steep lines.
  if (steep) std::swap(dx, dy);
  // The first pixel is drawn outside the loop, so a line of no length is still one pixel. No pixel
  // is plotted twice, as exclusive-or would cancel it.
  plot(x1, y1);
  // e tells when the short axis has to step. From (0, 0) to (5, 2) it starts at -1 and then runs
  // 3, -3, 1, -5, so the steps fall at x 2 and x 4.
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

void plotRun(Display& ed, int16_t x, int16_t y, int16_t n, DrawMode mode, Ink ink) {
  const ScreenLayout& l = ed.display.layout;
  // The drawing area is tested for the run's first pixel only.
  if (x < l.drawLeft || x > l.drawRight || y < l.drawTop || y > l.drawBottom) return;
  // In this mode one pixel is inverted, whatever n is.
  if (mode == DrawMode::exclusiveOr) {
    xorPixel(ed, x, y);
    return;
  }
  const uint8_t v = ink == Ink::black ? 0x00 : 0xFF;
  // A run of 20 pixels is painted as 8, 8 and 4.
  for (int done = 0; done < n; done += 8)
    applyRun(ed, static_cast<int16_t>(x + done), y, static_cast<int16_t>(std::min(8, n - done)), v,
             RunOp::replace);
}

// The corners may come in any order. The style is recorded even when it is one that draws nothing,
// and a frame is drawn last so that it lies on top of the filling.
void drawBox(Display& ed, int16_t style, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t pattern,
             BoxInk ink, FarPointer bitmap) {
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
      for (int16_t y = y1; y <= y2; ++y) fillPatternSpan(ed, pattern, x1, x2, y, ink.pattern);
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
          // From x1 0 to x2 20 a row takes three bytes and paints 8, 8 and 4 pixels, ending before
          // x2. With x2 15 it takes two, and the second reaches x2 itself.
          const auto n = static_cast<int16_t>(pos + 7 <= x2 ? 8 : x2 - pos);
          blitReplace(ed, static_cast<int16_t>(pos), y, n, b);
        }
      framed = style == boxBitmapFramed;
      break;
    }
    case boxBlack:
    case boxBlackFramed:
      for (int16_t y = y1; y <= y2; ++y) {
        // The wide case paints through x2, the narrow one x2 - x1 pixels from x1.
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
  const uint8_t v = ink.frame == Ink::black ? 0x00 : 0xFF;
  frameRow(ed, x1, y1, x2, v);
  frameRow(ed, x1, y2, x2, v);
  // The sides include both corners, which the rows above may have drawn already; with
  // DrawMode::set the second write changes nothing.
  drawLine(ed, x1, y1, x1, y2, DrawMode::set, ink.frame);
  drawLine(ed, x2, y1, x2, y2, DrawMode::set, ink.frame);
}

}  // namespace tess
