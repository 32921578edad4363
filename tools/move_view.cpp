#include "tools/move_view.h"

#include "display/input.h"
#include "display/page.h"
#include "display/viewport.h"
#include "ui/editor.h"
#include "ui/scroll_indicators.h"

namespace tess {

void moveViewTrack(Editor& ed) {
  AppState& a = ed.app;
  Viewport& v = ed.display.viewport;
  const MouseState& m = ed.display.mouse;
  if (a.toolIdle) {
    storeViewport(ed);
    a.undoArmed = true;
    v.moveViewPressStart = true;
    a.toolIdle = false;
  }
  if (m.left != Button::held) {
    // The next press starts a new drag without a jump.
    v.moveViewPressStart = true;
    return;
  }
  if (v.moveViewPressStart) {
    a.feedbackX = m.x;
    a.feedbackY = m.y;
    v.moveViewPressStart = false;
    return;
  }
  // Whole bytes across: two's complement masking, so 1 to 7 pixels to the left is -8.
  const auto dx = static_cast<int16_t>((m.x - a.feedbackX) & ~7);
  v.originX = static_cast<int16_t>(v.originX - dx);
  if (v.originX < 0) v.originX = 0;
  const auto dy = static_cast<int16_t>(m.y - a.feedbackY);
  v.originY = static_cast<int16_t>(v.originY - dy);
  const ScreenLayout& l = ed.display.layout;
  const auto lowest = static_cast<int16_t>(page::height - (l.drawBottom - l.drawTop));
  if (v.originY < 0) v.originY = 0;
  if (v.originY > lowest) v.originY = lowest;
  a.feedbackX = m.x;
  a.feedbackY = m.y;
  showViewport(ed);
  drawScrollIndicators(ed);
}

}  // namespace tess
