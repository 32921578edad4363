#pragma once
#include <cstdint>

namespace tess {

struct Editor;

// Where the thumbs of the position indicators start, from the Viewport origin: p for
// the horizontal one (drawn from p + 7), q for the vertical one (from row 40 + q).
struct ThumbPositions {
  int16_t p = 0, q = 0;
};
ThumbPositions thumbPositions(const Editor& ed);

// The two position indicators, from the Viewport origin.
void drawScrollIndicators(Editor& ed);

}  // namespace tess
