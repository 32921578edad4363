#pragma once
#include <cstdint>

namespace tess {

struct Editor;

// A buffer in the emulated address space, as a real-mode far pointer. Offsets wrap
// inside the segment as 16-bit pointer arithmetic does.
struct FarPointer {
  uint16_t segment = 0;
  uint16_t offset = 0;
};

// How drawLine and plotRun put their pixels.
enum class DrawMode : int16_t {
  set = 0,          // drawLine: the line colour; plotRun: drawColour
  exclusiveOr = 1,  // invert, so that drawing twice restores the screen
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
void blitReplace(Editor& ed, int16_t x, int16_t y, int16_t n, uint8_t b);
void blitClearWhereSet(Editor& ed, int16_t x, int16_t y, int16_t n, uint8_t b);    // 1 bits go black
void blitClearWhereClear(Editor& ed, int16_t x, int16_t y, int16_t n, uint8_t b);  // 0 bits go black
void blitXor(Editor& ed, int16_t x, int16_t y, int16_t n, uint8_t b);
void blitOr(Editor& ed, int16_t x, int16_t y, int16_t n, uint8_t b);

// Pixels x1 to x2 (x1 <= x2) of row y take (or are exclusive-ored with) the bits of
// the screen-byte-aligned pattern v. Both hide the mouse cursor.
void hLine(Editor& ed, int16_t x1, int16_t y, int16_t x2, uint8_t v);
void xorHLine(Editor& ed, int16_t x1, int16_t y, int16_t x2, uint8_t v);

// Blocks of whole screen bytes from the byte holding x; the pixel offset of x inside
// its byte is ignored. fillBytes writes the high byte of value. Both hide the cursor.
void fillBytes(Editor& ed, int16_t x, int16_t y, int16_t widthBytes, int16_t height, uint16_t value);
void invertBytes(Editor& ed, int16_t x, int16_t y, int16_t widthBytes, int16_t height);

// 1 when the pixel is set (white), 0 when clear.
int16_t getPixel(Editor& ed, int16_t x, int16_t y);

// height rows of width / 8 bytes from the byte holding x, to and from a rectangle
// buffer (rectBufferPitch bytes between rows). Both hide the cursor.
void saveRect(Editor& ed, int16_t x, int16_t y, int16_t width, int16_t height, FarPointer buffer);
void restoreRect(Editor& ed, int16_t x, int16_t y, int16_t width, int16_t height, FarPointer buffer);

// Columns x to x + w and rows y to y + h, bit-exact, to and from a region buffer of
// regionBufferSize(w, h) bytes. Both hide the cursor.
void saveRegion(Editor& ed, int16_t x, int16_t y, int16_t w, int16_t h, FarPointer buffer);
void restoreRegion(Editor& ed, int16_t x, int16_t y, int16_t w, int16_t h, FarPointer buffer);

// Bresenham line from the left end point. DrawMode::set uses the line colour: white,
// except black for the Rectangle tool's ink frames (see lineColourIsBlack).
void drawLine(Editor& ed, int16_t x1, int16_t y1, int16_t x2, int16_t y2, DrawMode mode);
bool lineColourIsBlack(const Editor& ed);

// When (x, y) lies in the drawing area: exclusiveOr inverts that one pixel, set paints
// n pixels from x in drawColour. Only the start point is clipped.
void plotRun(Editor& ed, int16_t x, int16_t y, int16_t n, DrawMode mode);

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

// A box with corners normalised first; bitmap is read for styles 3 and 4 only.
void drawBox(Editor& ed, int16_t style, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t pattern,
             FarPointer bitmap = {});

}  // namespace tess
