#pragma once
#include <cstdint>

#include "display/raster.h"

namespace tess {

struct Editor;

// Draws the region that saveRegion (x, y, w, h) left in buffer turned a quarter turn
// clockwise at the same place: screen pixel (x + k, y + r) takes the saved pixel of
// column r in row h - k, so the top row becomes the right column. It needs w = h;
// anything else, a box off the screen or a buffer that would run past its segment or
// the address space is left alone (the screen unchanged).
void rotateQuarter(Editor& ed, int16_t x, int16_t y, int16_t w, int16_t h, FarPointer buffer);

}  // namespace tess
