#include "tools/pattern_icon.h"

#include "display/input.h"
#include "display/patterns.h"
#include "display/raster.h"
#include "tools/rectangle.h"
#include "ui/editor.h"
#include "ui/icon_bar.h"
#include "ui/ink.h"
#include "ui/poll_input.h"

namespace tess {
namespace {

constexpr int16_t cellPitch = 16;
constexpr int16_t panelColumns = 4;
constexpr int16_t panelRows = 5;

// k with origin + 16 k + 2 < v <= origin + 16 k + 18, or -1.
int16_t cellIndex(int16_t origin, int16_t v, int16_t count) {
  // With origin 100, cell 0 takes 103 to 118 and cell 1 takes 119 to 134. Neighbouring boxes share
  // an edge, here 118, which counts for the left or upper one.
  for (int16_t k = 0; k < count; ++k)
    if (origin + cellPitch * k + 2 < v && v <= origin + cellPitch * k + 18) return k;
  return -1;
}

void drawPanel(Editor& ed, int16_t x, int16_t y) {
  hideMouse(ed);
  for (int16_t r = 0; r < panelRows; ++r)
    for (int16_t c = 0; c < panelColumns; ++c) {
      const auto left = static_cast<int16_t>(x + cellPitch * c + 2);
      const auto top = static_cast<int16_t>(y + cellPitch * r + 2);
      // The pattern number uses the same row-by-row formula as patternCellAt; the two must agree,
      // or a click would choose another pattern than the one shown.
      drawBox(ed, boxPatternFramed, left, top, static_cast<int16_t>(left + 16),
              static_cast<int16_t>(top + 16), static_cast<int16_t>(panelColumns * r + c), interfaceInk(ed));
    }
  showMouse(ed);
}

}  // namespace

int16_t patternCellAt(int16_t panelX, int16_t panelY, int16_t x, int16_t y) {
  const int16_t column = cellIndex(panelX, x, panelColumns);
  const int16_t row = cellIndex(panelY, y, panelRows);
  if (column < 0 || row < 0) return -1;
  // Column 1 of row 2 is cell 9; the last cell is 19.
  return static_cast<int16_t>(panelColumns * row + column);
}

void cycleBoxStyle(Editor& ed) {
  ToolsState& t = ed.tools;
  // A style of 2 or more wraps to 0.
  t.boxStyle = static_cast<uint8_t>(t.boxStyle >= 2 ? 0 : t.boxStyle + 1);
  drawPatternSample(ed);
}

void drawPatternSample(Editor& ed) {
  const ToolsState& t = ed.tools;
  const int16_t x0 = iconLeft(ed, iconPattern);
  constexpr int16_t top = 7;
  constexpr int16_t bottom = iconBarBottom - 7;
  hideMouse(ed);
  // The inside is blackened first, since the frame-only style would leave the previous pattern
  // visible.
  for (int16_t y = top; y <= bottom; ++y)
    hLine(ed, static_cast<int16_t>(x0 + 7), y, static_cast<int16_t>(x0 + 30), 0x00);
  drawThickBox(ed, t.boxStyle, static_cast<int16_t>(x0 + 7), top, static_cast<int16_t>(x0 + 30), bottom, 2,
               t.patternIndex, interfaceInk(ed));
  showMouse(ed);
}

void choosePattern(Editor& ed, int16_t x, int16_t y) {
  ToolsState& t = ed.tools;
  if (ed.display.work.screenSave == 0) return;
  // Not the UndoBuffer: after an undo it holds the edits a redo puts back.
  const FarPointer saved{ed.display.work.screenSave, 0};
  saveRegion(ed, x, y, patternPanelWidth, patternPanelHeight, saved);
  confineMouse(ed, static_cast<int16_t>(x + 4), 60, static_cast<int16_t>(y + 4), 76,
               static_cast<int16_t>(x + 3), static_cast<int16_t>(y + 3), CursorShow::show);
  drawPanel(ed, x, y);
  const MouseState& m = ed.display.mouse;
  for (;;) {
    pollInput(ed);
    if (m.left == Button::released) {
      const int16_t cell = patternCellAt(x, y, m.x, m.y);
      if (cell >= 0 && cell < fillPatternCount) t.patternIndex = static_cast<uint8_t>(cell);
      break;
    }
    if (m.right == Button::released) break;
  }
  if (t.boxStyle == 0) t.boxStyle = 2;
  drawPatternSample(ed);
  restoreRegion(ed, x, y, patternPanelWidth, patternPanelHeight, saved);
}

}  // namespace tess
