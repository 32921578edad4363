#include "tools/spray.h"

#include <algorithm>

#include "display/input.h"
#include "display/raster.h"
#include "tools/drawing_settings.h"
#include "ui/editor.h"
#include "ui/status_line.h"

namespace tess {

namespace {

constexpr int16_t standStillPasses = 350;

// Each byte turned right by two bits, then the table turned by one byte.
void advancePattern(std::array<uint8_t, 16>& pattern) {
  // 0x81 becomes 0x60: the left shift works in int, and the cast drops the bits above the low
  // eight.
  for (uint8_t& b : pattern) b = static_cast<uint8_t>(b >> 2 | b << 6);
  std::rotate(pattern.begin(), pattern.begin() + 1, pattern.end());
}

}  // namespace

void sprayTrack(Editor& ed) {
  AppState& a = ed.app;
  ToolsState& t = ed.tools;
  const MouseState& m = ed.display.mouse;
  const ScreenLayout& l = ed.display.layout;
  showReadout(ed, m.x, m.y, -1, -1);
  if (m.left == Button::released || m.right == Button::released) {
    a.drawColour = t.selectedColour;
    t.sprayCounter = 0;
  }
  if (m.left != Button::held && m.right != Button::held) return;
  a.drawColour = m.left == Button::held ? t.selectedColour : otherColour(t.selectedColour);
  a.undoArmed = true;

  int16_t px = m.x;
  auto py = std::max(m.y, l.drawTop);
  if (px + 8 >= l.drawRight) px = static_cast<int16_t>(l.drawRight - 8);
  if (py + 7 > l.drawBottom) py = static_cast<int16_t>(l.drawBottom - 7);

  ++t.sprayCounter;
  if (t.sprayCounter >= standStillPasses || px != a.feedbackX || py != a.feedbackY) t.sprayCounter = 0;
  if (t.sprayCounter != 0) return;
  a.feedbackX = px;
  a.feedbackY = py;
  hideMouse(ed);
  advancePattern(t.SprayPattern);
  for (int16_t k = 0; k < 8; ++k) {
    const uint8_t dots = t.SprayPattern[static_cast<size_t>(k)];
    if (a.drawColour == Ink::black)
      blitClearWhereSet(ed, px, static_cast<int16_t>(py + k), 8, dots);
    else
      blitOr(ed, px, static_cast<int16_t>(py + k), 8, dots);
  }
  showMouse(ed);
}

}  // namespace tess
