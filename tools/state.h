#pragma once
#include <cstdint>

namespace tess {

struct ToolsState {
  // Drawing settings shared by the tools and read by the raster primitives.
  uint8_t lineWidth = 1;        // 1 to 7
  uint8_t selectedColour = 1;   // chosen with the colour icon: 1 black, 0 white
  uint8_t drawColour = 1;       // colour of the stroke being drawn
  uint8_t boxStyle = 0;         // 0, 1, 2 as cycled by the pattern icon
  uint8_t patternIndex = 0;     // 0 to 19
  uint8_t activeToolItem = 1;   // Tools-menu item bit: 1 Pen, 2 Eraser, 4 Line, 8 Rectangle, ...
  uint8_t boxInkFlag = 0;       // 1 while the Eraser or Rectangle tool is chosen

  // Region fill: while fillMarking is 1 every pattern span also marks its pixels in
  // the fill snapshot (the UndoBuffer) with the value opposite to fillSeedValue.
  uint8_t fillMarking = 0;
  uint8_t fillSeedValue = 0;

  // Text.
  uint8_t currentFont = 4;
  uint8_t textToolChosen = 0;
  uint8_t textPreviewMode = 1;

  void reset() { *this = ToolsState{}; }
};

}  // namespace tess
