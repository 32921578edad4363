#include "tools/tool_box.h"

#include <algorithm>
#include <cstdlib>

#include "display/input.h"
#include "display/raster.h"
#include "ui/editor.h"
#include "ui/poll_input.h"
#include "ui/status_line.h"

namespace tess {
namespace {

// Below this many pixels a side is too small to be a new size.
constexpr int16_t minResizeSide = 4;

// A plain cast would wrap: 32760 + 100 would become -32676.
int16_t clampToInt16(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

}  // namespace

void xorToolBox(Editor& ed, int16_t x, int16_t y) {
  const ScreenLayout& l = ed.display.layout;
  const ToolsState& t = ed.tools;
  const auto x1 = std::max(x, l.drawLeft);
  const auto x2 = std::min(clampToInt16(x + t.toolBoxWidth), l.drawRight);
  const auto y1 = std::max(y, l.drawTop);
  const auto y2 = std::min(clampToInt16(y + t.toolBoxHeight), l.drawBottom);
  const int d = x2 - x1;
  // Spans of 8 pixels or more go to xorHLine, shorter ones to blitXor.
  if (d > 6 && d < 0x7FFF) {
    xorHLine(ed, x1, y1, x2, 0xFF);
    xorHLine(ed, x1, y2, x2, 0xFF);
  } else {
    blitXor(ed, x1, y1, static_cast<int16_t>(d + 1), 0xFF);
    blitXor(ed, x1, y2, static_cast<int16_t>(d + 1), 0xFF);
  }
  drawLine(ed, x1, y1, x1, y2, DrawMode::exclusiveOr, Ink::white);
  drawLine(ed, x2, y1, x2, y2, DrawMode::exclusiveOr, Ink::white);
  showReadout(ed, x1, y1, x2, y2);
}

void toolBoxLeave(Editor& ed, int16_t anchorX, int16_t anchorY, int16_t, int16_t, int16_t, int16_t) {
  xorToolBox(ed, anchorX, anchorY);
}

void resizeToolBox(Editor& ed, BoxShape shape, int16_t maxWidth, int16_t maxHeight) {
  const AppState& a = ed.app;
  ToolsState& t = ed.tools;
  const ScreenLayout& l = ed.display.layout;
  const MouseState& m = ed.display.mouse;
  setMousePosition(ed, clampToInt16(a.anchorX + t.toolBoxWidth), clampToInt16(a.anchorY + t.toolBoxHeight));
  for (;;) {
    pollInput(ed);
    int dw = 0;
    int dh = 0;
    if (shape == BoxShape::square) {
      dw = std::max(0, m.x - a.anchorX);
      dh = std::max(0, m.y - a.anchorY);
      const bool beyond = m.x >= a.anchorX + t.toolBoxWidth && m.y >= a.anchorY + t.toolBoxHeight;
      const bool before = m.x < a.anchorX + t.toolBoxWidth && m.y < a.anchorY + t.toolBoxHeight;
      if (beyond || before) {
        dw = dh = std::max(dw, dh);
      } else {
        dw = t.toolBoxWidth;
        dh = t.toolBoxHeight;
      }
      if (a.anchorX + dw >= l.drawRight) dw = dh = l.drawRight - a.anchorX;
      if (a.anchorY + dh >= l.drawBottom) dw = dh = l.drawBottom - a.anchorY;
      setMousePosition(ed, clampToInt16(a.anchorX + dw), clampToInt16(a.anchorY + dh));
    } else {
      dw = m.x < a.anchorX ? 1 : m.x - a.anchorX;
      dh = m.y < a.anchorY ? 1 : m.y - a.anchorY;
      if (maxWidth != noSizeLimit) {
        dw = std::min(dw, int{maxWidth});
        dh = std::min(dh, int{maxHeight});
      }
    }
    if (m.right == Button::released) {
      setMousePosition(ed, a.anchorX, a.anchorY);
      return;
    }
    if ((std::abs(dw) < minResizeSide && std::abs(dh) < minResizeSide) ||
        (dw == t.toolBoxWidth && dh == t.toolBoxHeight))
      continue;
    xorToolBox(ed, a.anchorX, a.anchorY);
    t.toolBoxWidth = clampToInt16(dw);
    t.toolBoxHeight = clampToInt16(dh);
    xorToolBox(ed, a.anchorX, a.anchorY);
  }
}

}  // namespace tess
