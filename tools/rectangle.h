#pragma once
#include <cstdint>

namespace tess {

struct Editor;

// A box of drawBox style `style` (0 frame, 1 pattern in a frame, 2 pattern) drawn
// `width` times as nested boxes, the rings from width / 2 outside the corners to the
// inside. The rings are not clipped: a wide frame may reach width / 2 pixels past the
// drawing area. The frame is black only for the Rectangle tool's style 0 in black.
void drawThickBox(Editor& ed, int16_t style, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t width,
                  int16_t pattern);

}  // namespace tess
