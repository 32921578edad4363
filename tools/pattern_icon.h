#pragma once
#include <cstdint>

namespace tess {

struct Editor;

// The pattern icon (icon 12); its handlers are declared below:
// cycleBoxStyle (a right click: styles 0, 1, 2 in turn), choosePattern (a left click:
// the panel of the twenty patterns) and drawPatternSample (the icon's sample of the
// style and pattern, on black). Their frames are white, their patterns in drawColour.

// The panel is 81 x 97 pixels from its top-left corner; the screen under it is kept
// in the ScreenSave meanwhile, so that the UndoBuffer keeps an edit waiting for redo.
constexpr int16_t patternPanelWidth = 80;
constexpr int16_t patternPanelHeight = 96;

// The panel cell (column 0 to 3, row 0 to 4) under a cursor position, or -1.
int16_t patternCellAt(int16_t panelX, int16_t panelY, int16_t x, int16_t y);

// The pattern icon's handlers: the next box style, the pattern panel with its
// top-left corner at (x, y), and the icon's sample.
void cycleBoxStyle(Editor& ed);
void choosePattern(Editor& ed, int16_t x, int16_t y);
void drawPatternSample(Editor& ed);

}  // namespace tess
