#pragma once
#include <cstdint>

namespace tess {

struct Editor;

// The detail panel beside the overview: the page left of the placement's left edge
// and the start of the placed source, both at full resolution, 112 pixels each.
struct DetailPanel {
  int16_t x = 0, y = 0;  // top-left of the left half
  int16_t rows = 0;      // R, in overview rows; the panel is R x rowFactor pixels high
};
DetailPanel detailPanel(const Editor& ed);

// The panel's frames, the page from its top-left corner and the selected part's start.
void prepareDetailPanel(Editor& ed);
// Both halves for the placement that drawPlacement recorded last.
void refreshDetailPanel(Editor& ed);

// After a left click has defined the placement: the panel scrolls along the placement
// with the cursor, and each left click starts an adjustment in which mouse motion
// shifts the source pixel by pixel (a right click discards that adjustment). A right
// click ends it all, with the placement's corner and the fine offsets in the merge
// state. A placement within 28 overview pixels of either side gets no adjustment.
void adjustPlacement(Editor& ed);

}  // namespace tess
