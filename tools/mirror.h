#pragma once
#include <cstdint>

namespace tess {

struct Editor;

// Mirrors columns x to x + w - 1 left to right in each of the rows y to y + h - 1.
// Pixels outside those columns keep their values, also in the shared end bytes. A
// rectangle that is empty or leaves the screen is left alone.
void flipHorizontal(Editor& ed, int16_t x, int16_t y, int16_t w, int16_t h);

// Exchanges row y + k with row y + h - 1 - k within columns x to x + w - 1, for k
// from 0 while k < h - 1 - k; the middle row of an odd height stays.
void flipVertical(Editor& ed, int16_t x, int16_t y, int16_t w, int16_t h);

}  // namespace tess
