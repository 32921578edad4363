#include "tools/line.h"

#include "display/input.h"
#include "tools/line_brush.h"
#include "ui/editor.h"
#include "ui/status_line.h"

namespace tess {
namespace {

constexpr int16_t keepPair = -2;
constexpr int16_t blank = -1;

void rubberLine(Editor& ed) {
  const AppState& a = ed.app;
  brushLineV(ed, a.anchorX, a.anchorY, a.feedbackX, a.feedbackY, DrawMode::exclusiveOr, 1);
}

}  // namespace

void lineTrack(Editor& ed) {
  AppState& a = ed.app;
  const MouseState& m = ed.display.mouse;
  if (a.toolIdle) {
    showReadout(ed, m.x, m.y, blank, blank);
    if (m.left == Button::released) {
      a.toolIdle = false;
      a.anchorX = m.x;
      a.anchorY = m.y;
      a.feedbackX = -1;
    }
    return;
  }
  a.undoArmed = true;
  if (m.x != a.feedbackX || m.y != a.feedbackY) {
    hideMouse(ed);
    if (a.feedbackX != -1) rubberLine(ed);
    a.feedbackX = m.x;
    a.feedbackY = m.y;
    showReadout(ed, keepPair, keepPair, m.x, m.y);
    rubberLine(ed);
    showMouse(ed);
  }
  if (m.left == Button::released) {
    hideMouse(ed);
    brushLine(ed, a.anchorX, a.anchorY, a.feedbackX, a.feedbackY, DrawMode::set,
              static_cast<int16_t>(ed.tools.lineWidth));
    showReadout(ed, m.x, m.y, blank, blank);
    a.anchorX = m.x;
    a.anchorY = m.y;
    a.feedbackX = -1;
    showMouse(ed);
  } else if (m.right == Button::released) {
    hideMouse(ed);
    brushLineH(ed, a.anchorX, a.anchorY, a.feedbackX, a.feedbackY, DrawMode::exclusiveOr, 1);
    a.toolIdle = true;
    showReadout(ed, m.x, m.y, blank, blank);
    showMouse(ed);
  }
}

void lineLeave(Editor& ed, int16_t anchorX, int16_t anchorY, int16_t feedbackX, int16_t feedbackY, int16_t,
               int16_t) {
  hideMouse(ed);
  brushLineH(ed, anchorX, anchorY, feedbackX, feedbackY, DrawMode::exclusiveOr, 1);
  showMouse(ed);
}

}  // namespace tess
