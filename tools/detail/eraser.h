#pragma once
#include <cstdint>

namespace tess {

struct Editor;

// One row of the eraser box, clipped to the drawing area: white while the Eraser is
// the tool and the chosen colour is black, black otherwise.
void eraseRow(Editor& ed, int16_t x1, int16_t x2, int16_t y);

}  // namespace tess
