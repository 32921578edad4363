#pragma once
#include <array>
#include <cstdint>

#include "display/raster.h"

namespace tess {

struct Display;

constexpr int16_t fillPatternCount = 20;

// The 8 x 8 fill patterns, byte r for pattern row r, leftmost pixel in bit 7. A set
// bit is painted in drawColour, a clear bit in the other colour.
extern const std::array<std::array<uint8_t, 8>, fillPatternCount> FillPatterns;

// Pixels x1 to x2 (either order) of row y take pattern p, anchored to the screen:
// pixel x takes bit 7 - (x mod 8) of byte y mod 8, a set bit in ink. A pattern number
// outside 0 to 19 paints nothing.
void fillPatternSpan(Display& ed, int16_t pattern, int16_t x1, int16_t x2, int16_t y, Ink ink);

}  // namespace tess
