// boxStampTrack, the trackHandler of the Eraser and the Rectangle: the tool box
// follows the cursor as an outline (anchorX, anchorY its top-left corner); every pass
// with the left button held stamps, the eraser box for the Eraser and a box of
// boxStyle, lineWidth rings and patternIndex for the Rectangle (which leaves the box's
// bottom-right corner in feedbackX, feedbackY); the outline is drawn again over the
// stamp. The right button held resizes the box.
#include <algorithm>
#include <utility>

#include "display/input.h"
#include "tools/detail/eraser.h"
#include "tools/drawing_settings.h"
#include "tools/rectangle.h"
#include "tools/tool_box.h"
#include "ui/editor.h"

namespace tess {
namespace {

struct Box {
  int16_t left = 0, top = 0, right = 0, bottom = 0;
};

// Corners in order; rows and columns in 32 bits, so that a far corner cannot wrap.
Box orderedBox(int x1, int y1, int x2, int y2) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  auto s = [](int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); };
  return {s(x1), s(y1), s(x2), s(y2)};
}

void stampRectangle(Editor& ed) {
  AppState& a = ed.app;
  const ToolsState& t = ed.tools;
  const ScreenLayout& l = ed.display.layout;
  Box r = orderedBox(a.anchorX, a.anchorY, a.anchorX + t.toolBoxWidth, a.anchorY + t.toolBoxHeight);
  r.left = std::clamp(r.left, l.drawLeft, l.drawRight);
  r.right = std::clamp(r.right, l.drawLeft, l.drawRight);
  r.top = std::clamp(r.top, l.drawTop, l.drawBottom);
  r.bottom = std::clamp(r.bottom, l.drawTop, l.drawBottom);
  a.anchorX = r.left;
  a.anchorY = r.top;
  a.feedbackX = r.right;
  a.feedbackY = r.bottom;
  drawThickBox(ed, t.boxStyle, r.left, r.top, r.right, r.bottom, t.lineWidth, t.patternIndex, stampInk(ed, t.boxStyle));
}

void stampEraser(Editor& ed, const Box& e) {
  for (int y = e.top; y <= e.bottom; ++y) eraseRow(ed, e.left, e.right, static_cast<int16_t>(y));
}

}  // namespace

void boxStampTrack(Editor& ed) {
  AppState& a = ed.app;
  const ToolsState& t = ed.tools;
  const ScreenLayout& l = ed.display.layout;
  const MouseState& m = ed.display.mouse;
  Box e = orderedBox(m.x, m.y, m.x + t.toolBoxWidth, m.y + t.toolBoxHeight);
  e.right = std::min(e.right, l.drawRight);
  e.bottom = std::min(e.bottom, l.drawBottom);
  e.top = std::max(e.top, l.drawTop);

  if (a.toolIdle) {
    a.anchorX = -1;
    a.toolIdle = false;
    hideMouse(ed);
  }
  if (m.x != a.anchorX || m.y != a.anchorY) {
    if (a.anchorX != -1) xorToolBox(ed, a.anchorX, a.anchorY);
    a.anchorX = m.x;
    a.anchorY = m.y;
    xorToolBox(ed, a.anchorX, a.anchorY);
  }
  if (m.left == Button::held) {
    a.undoArmed = true;
    if (t.activeToolItem == toolRectangle)
      stampRectangle(ed);
    else
      stampEraser(ed, e);
    xorToolBox(ed, a.anchorX, a.anchorY);
  } else if (m.right == Button::held) {
    resizeToolBox(ed, BoxShape::free, noSizeLimit, noSizeLimit);
  }
}

}  // namespace tess
