#pragma once
#include <cstdint>

#include "display/raster.h"

namespace tess {

struct Editor;

// The area editor: a left click opens the box's area four times magnified in the
// drawing area's top-left corner, each pixel a 4 x 4 cell, with the area at natural
// size in a small window over the view's corner. The buttons set single pixels (the
// left one the chosen colour, the right one the other) until a press in the small
// window ends the editing; the edited pixels then replace the area and the screen
// under the view comes back. areaEditTrack is the tool's trackHandler.

// The modal editor for the area with corners (x0, y0) and (x1, y1). buffer holds the
// area's region buffer and, behind it, the one for the screen under the view; an
// area whose two buffers would not fit the 64 KB from buffer is not edited.
void editMagnified(Editor& ed, int16_t x0, int16_t y0, int16_t x1, int16_t y1, FarPointer buffer);

// The region that saveRegion (w, h) left in buffer as cells with grid: the cell of
// pixel (c, r) at (x + (c << scale), y + (r << scale)).
void drawMagnified(Editor& ed, int16_t x, int16_t y, int16_t w, int16_t h, int16_t scale, FarPointer buffer);

// One cell of 2 x scale pixels square at (x, y) for a pixel that is white (1) or
// black (0). A white cell with grid 1 has its right column and bottom row black.
void drawMagnifiedCell(Editor& ed, int16_t x, int16_t y, int16_t pixel, int16_t scale, int16_t grid);

// The area editor's trackHandler.
void areaEditTrack(Editor& ed);

}  // namespace tess
