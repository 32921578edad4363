#pragma once
#include <cstdint>

namespace tess {

struct Display;

// A buffer in the emulated address space, as a real-mode far pointer. Offsets wrap
// inside the segment as 16-bit pointer arithmetic does.
struct FarPointer {
  uint16_t segment = 0;
  uint16_t offset = 0;
};

// How drawLine and plotRun put their pixels.
enum class DrawMode : int16_t {
  set = 0,          // in the ink given
  exclusiveOr = 1,  // invert, so that drawing twice restores the screen
};

// The colour a primitive paints with. A set bit of video memory is white; the values
// are the colour codes of the drawing settings (1 black ink, 0 white).
enum class Ink : uint8_t { white = 0, black = 1 };

// drawBox's colours: the set bits of its pattern (the clear bits take the other
// colour), and its frame.
struct BoxInk {
  Ink pattern = Ink::white;
  Ink frame = Ink::white;
};

// The rectangle buffer of saveRect/restoreRect: one row per screen row, this many
// bytes between row starts.
constexpr uint16_t rectBufferPitch = 128;
// Size of the region buffer of saveRegion/restoreRegion.
constexpr uint32_t regionBufferSize(int16_t w, int16_t h) {
  return static_cast<uint32_t>(w / 8 + 3) * static_cast<uint32_t>(h + 1);
}

// Byte runs: the n pixels (1 to 8; more is taken as 8) from (x, y), which may span
// two screen bytes, combined with the top n bits of b. Other pixels keep their values.
void blitReplace(Display& ed, int16_t x, int16_t y, int16_t n, uint8_t b);
void blitClearWhereSet(Display& ed, int16_t x, int16_t y, int16_t n, uint8_t b);    // 1 bits go black
void blitClearWhereClear(Display& ed, int16_t x, int16_t y, int16_t n, uint8_t b);  // 0 bits go black
void blitXor(Display& ed, int16_t x, int16_t y, int16_t n, uint8_t b);
void blitOr(Display& ed, int16_t x, int16_t y, int16_t n, uint8_t b);

// Pixels x1 to x2 (x1 <= x2) of row y take (or are exclusive-ored with) the bits of
// the screen-byte-aligned pattern v. Both hide the mouse cursor.
void hLine(Display& ed, int16_t x1, int16_t y, int16_t x2, uint8_t v);
void xorHLine(Display& ed, int16_t x1, int16_t y, int16_t x2, uint8_t v);

// Blocks of whole screen bytes from the byte holding x; the pixel offset of x inside
// its byte is ignored. fillBytes writes the high byte of value. Both hide the cursor.
void fillBytes(Display& ed, int16_t x, int16_t y, int16_t widthBytes, int16_t height, uint16_t value);
void invertBytes(Display& ed, int16_t x, int16_t y, int16_t widthBytes, int16_t height);

// 1 when the pixel is set (white), 0 when clear.
int16_t getPixel(Display& ed, int16_t x, int16_t y);

// height rows of width / 8 bytes from the byte holding x, to and from a rectangle
// buffer (rectBufferPitch bytes between rows). Both hide the cursor.
void saveRect(Display& ed, int16_t x, int16_t y, int16_t width, int16_t height, FarPointer buffer);
void restoreRect(Display& ed, int16_t x, int16_t y, int16_t width, int16_t height, FarPointer buffer);

// Columns x to x + w and rows y to y + h, bit-exact, to and from a region buffer of
// regionBufferSize(w, h) bytes. Both hide the cursor.
void saveRegion(Display& ed, int16_t x, int16_t y, int16_t w, int16_t h, FarPointer buffer);
void restoreRegion(Display& ed, int16_t x, int16_t y, int16_t w, int16_t h, FarPointer buffer);

// Bresenham line from the left end point; DrawMode::set paints it in ink.
void drawLine(Display& ed, int16_t x1, int16_t y1, int16_t x2, int16_t y2, DrawMode mode, Ink ink);

// When (x, y) lies in the drawing area: exclusiveOr inverts that one pixel, set paints
// n pixels from x in ink. Only the start point is clipped.
void plotRun(Display& ed, int16_t x, int16_t y, int16_t n, DrawMode mode, Ink ink);

// drawBox styles: the inside, and whether the frame is drawn.
enum : int16_t {
  boxFrameOnly = 0,
  boxPatternFramed = 1,
  boxPattern = 2,
  boxBitmapFramed = 3,
  boxBitmap = 4,
  boxBlack = 5,
  boxBlackFramed = 6,
};

// A box with corners normalised first; bitmap is read for styles 3 and 4 only. The
// style is kept as lastBoxStyle.
void drawBox(Display& ed, int16_t style, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t pattern,
             BoxInk ink, FarPointer bitmap = {});

}  // namespace tess
