#pragma once
#include <cstdint>

#include "scan/state.h"

namespace tess {

struct Editor;

enum class PickReturn : uint8_t { redraw = 0, atOnce = 1 };  // atOnce: the caller redraws the viewport
enum class PickSize : uint8_t { resizable = 0, fixed = 1 };  // fixed: the caller's size; right abandons

// The whole-page overview, centred in the drawing area, and a rectangle chosen on it;
// the page rectangle it covers comes back (and stays in the scan state). A fixed-size
// pick abandoned with the right button hands back the previous selection's area with
// abandoned set. The cursor is left hidden with PickReturn::atOnce.
PageArea pickPageArea(Editor& ed, PickReturn returnAt, PickSize size);

// The page area of overview corners, as pickPageArea works it out: the corners are
// kept inside the overview first, so the area always lies on the page.
PageArea pageAreaOf(const Editor& ed, int16_t x1, int16_t y1, int16_t x2, int16_t y2);

// Rows and bytes of a block placed at page row `row` and page byte `columnByte`, cut so
// that row + rows <= 1242 and columnByte + bytes <= 158.
struct PageSpan {
  uint16_t rows = 0;
  uint16_t bytes = 0;
};
PageSpan clipToPage(uint16_t row, uint16_t columnByte, uint16_t rows, uint16_t bytes);

}  // namespace tess
