#pragma once
#include <cstdint>

#include "display/raster.h"

namespace tess {

struct Editor;

// The icon bar's icons by number.
enum : int16_t {
  iconFile = 0,
  iconScan = 1,
  iconScreen = 2,
  iconPrint = 3,
  iconText = 4,
  iconAreaEdit = 5,
  iconCut = 6,
  iconRotate = 7,
  iconCondense = 8,
  iconMoveView = 9,
  iconTools = 10,
  iconWidthColour = 11,
  iconPattern = 12,
};

// x of icon i's slot: icon bar left + 35 i. Its cell spans x + 3 to x + 34, rows 3 to 30.
int16_t iconLeft(const Editor& ed, int16_t icon);
// The icon under the cursor column x: 0 left of the first cell; above 12 off the bar.
int16_t iconAt(const Editor& ed, int16_t x);
// The StatusMessage that names the icon at row y (icon 11 has two halves).
int16_t iconHoverMessage(int16_t icon, int16_t y);

// Exclusive-ors the inside of icon i's cell (columns x + 4 to x + 33, rows 4 to 29);
// twice removes it. -1 does nothing.
void toggleIconHighlight(Editor& ed, int16_t icon);
// Moves the highlight to icon i.
void highlightIcon(Editor& ed, int16_t icon);

// Icon 11: the width sample (lineWidth white rows on black) and the colour swatch
// inside its frame.
void drawWidthSample(Editor& ed, int16_t lineWidth);
void drawColourSwatch(Editor& ed, Ink colour);

}  // namespace tess
