#include "tools/pen.h"

#include "display/input.h"
#include "tools/drawing_settings.h"
#include "tools/line_brush.h"
#include "ui/editor.h"
#include "ui/status_line.h"

namespace tess {

void penTrack(Editor& ed) {
  AppState& a = ed.app;
  ToolsState& t = ed.tools;
  const MouseState& m = ed.display.mouse;
  showReadout(ed, m.x, m.y, -1, -1);
  if (a.toolIdle) {
    if (m.left == Button::held || m.right == Button::held) {
      a.anchorX = m.x;
      a.anchorY = m.y;
      a.toolIdle = false;
      a.feedbackX = m.x;
      a.drawColour = m.left == Button::held ? t.selectedColour : otherColour(t.selectedColour);
    }
    return;
  }
  a.undoArmed = true;
  hideMouse(ed);
  // Near the right edge the brush narrows, so that it stays inside the area.
  const int16_t right = ed.display.layout.drawRight;
  auto width = static_cast<int16_t>(t.lineWidth);
  if (m.x + t.lineWidth > right) width = static_cast<int16_t>(right - m.x);
  brushLine(ed, a.anchorX, a.anchorY, m.x, m.y, DrawMode::set, width);
  a.anchorX = m.x;
  a.anchorY = m.y;
  showMouse(ed);
  if (m.left == Button::released || m.right == Button::released) {
    a.drawColour = t.selectedColour;
    a.toolIdle = true;
  }
}

}  // namespace tess
