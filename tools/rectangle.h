#pragma once
#include <cstdint>

#include "display/raster.h"

namespace tess {

struct Editor;

// A box of drawBox style `style` (0 frame, 1 pattern in a frame, 2 pattern) drawn
// `width` times as nested boxes, the rings from width / 2 outside the corners to the
// inside. The rings are not clipped: a wide frame may reach width / 2 pixels past the
// drawing area.
void drawThickBox(Editor& ed, int16_t style, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t width,
                  int16_t pattern, BoxInk ink);
// The ink of the Rectangle tool's stamp of style `style`: the pattern in drawColour;
// the frame white, except black for style 0 while the Rectangle is chosen in black.
BoxInk stampInk(const Editor& ed, int16_t style);

}  // namespace tess
