#pragma once
#include <cstdint>

namespace tess {

struct Editor;

// The span stack of the region fill: three parallel arrays of 16-bit entries (the row,
// negated for a span to examine upwards; the parent span's left and right x). They
// lie in the first half of the ReducedImage, which holds nothing outside the merge and
// condense commands and never overlaps the PageBuffer or the fill snapshot at the
// start of the UndoBuffer. Paragraph offsets from the WorkMemory block.
namespace fillStack {
constexpr int16_t capacity = 4096;
constexpr uint16_t rowsOffset = 0x3000;    // 192 KB
constexpr uint16_t leftsOffset = 0x3200;   // 200 KB
constexpr uint16_t rightsOffset = 0x3400;  // 208 KB
constexpr uint32_t arrayBytes = capacity * 2;
}  // namespace fillStack

// Fills the 4-connected region of pixels of the value of screen pixel (x, y) within
// the drawing area with pattern p, testing pixels in the fill snapshot (the drawing
// area as fillTrack copied it into the UndoBuffer) and marking filled pixels there.
// Spans that find the stack full are dropped, leaving part of the region unfilled.
// A point outside the drawing area fills nothing.
void fillRegion(Editor& ed, int16_t x, int16_t y, int16_t pattern);
// While a region fill runs from fillTrack (fillMarking 1), the pixels of every span it
// paints are marked in its snapshot (the saveRect layout of the drawing area at the
// start of the UndoBuffer) with the value opposite to fillSeedValue, so that they
// block the rest of the fill.
void markFillSnapshot(Editor& ed, int16_t x1, int16_t x2, int16_t y);

// fillTrack: on a left release, the drawing area into the snapshot
// and fillRegion at the cursor with patternIndex.

void fillTrack(Editor& ed);

}  // namespace tess
