#pragma once
#include <cstdint>

#include "scan/state.h"

namespace tess {

struct Editor;

// The overview's place for a layout, from the drawing area and overviewRowFactor:
// centred, or 40 pixels in from the left for the detail panel; x0 a multiple of 8.
void placeOverview(Editor& ed, OverviewLayout layout);

// The page decimated into the OverviewImage (4 across, overviewRowFactor down).
void buildOverview(Editor& ed);

enum class KeepStart : int16_t { reset = 0, keep = 1 };

// OverviewImage rows onto the screen in whole bytes from the byte holding x. The width
// is cut to the image and the screen, the height to the image's rows (and then the
// start row is 0); a start that would run past the image is pulled back. The start
// column is in overview pixels and taken in whole bytes.
void drawOverview(Editor& ed, int16_t x, int16_t y, int16_t widthBytes, int16_t height, int16_t startColumn,
                  int16_t startRow, KeepStart keep);

// The whole overview shrunk into width x height pixels at (x, y) by dropping columns
// and rows evenly; pixels right of the last one drawn keep their values.
void drawOverviewScaled(Editor& ed, int16_t x, int16_t y, int16_t width, int16_t height);

// The overview at (x0, y0) with its white frame, and on all adapters but CGA two
// more frames around it.
void drawOverviewFrame(Editor& ed);

// The overview's last column and row on the screen: x0 + 315 and y0 + height - 1.
inline int16_t overviewRight(const OverviewFrame& f) { return static_cast<int16_t>(f.x0 + 315); }
inline int16_t overviewBottom(const OverviewFrame& f) { return static_cast<int16_t>(f.y0 + f.height - 1); }

}  // namespace tess
