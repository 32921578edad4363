#include "tools/pen.h"

#include <cstdlib>

#include "app/editor.h"
#include "app/status_line.h"
#include "display/geometry.h"
#include "display/input.h"

namespace tess {
namespace {

void plot(Editor& ed, int16_t x, int16_t y) {
  const ScreenLayout& l = ed.display.layout;
  if (x < l.drawLeft || x > l.drawRight || y < l.drawTop || y > l.drawBottom) return;
  const PixelAddress a = pixelAddress(ed.display, x, y);
  auto& mem = ed.pc.memory();
  const auto bit = static_cast<uint8_t>(1u << a.bit);
  const uint8_t old = mem.read8(a.segment, a.offset);
  // Colour 1 is black ink: a clear bit.
  mem.write8(a.segment, a.offset, static_cast<uint8_t>(ed.tools.drawColour == 1 ? old & ~bit : old | bit));
}

// A one-pixel Bresenham segment; equal end points draw nothing.
void segment(Editor& ed, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  if (x1 == x2 && y1 == y2) return;
  const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  int x = x1, y = y1;
  for (;;) {
    plot(ed, static_cast<int16_t>(x), static_cast<int16_t>(y));
    if (x == x2 && y == y2) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

}  // namespace

void penTrack(Editor& ed) {
  AppState& a = ed.app;
  ToolsState& t = ed.tools;
  const MouseState& m = ed.display.mouse;
  showReadout(ed, m.x, m.y, -1, -1);
  if (a.toolIdle == 1) {
    if (m.left == buttonHeld || m.right == buttonHeld) {
      a.anchorX = m.x;
      a.anchorY = m.y;
      a.toolIdle = 0;
      a.feedbackX = m.x;
      t.drawColour = m.left == buttonHeld ? t.selectedColour : static_cast<uint8_t>(t.selectedColour == 1 ? 0 : 1);
    }
    return;
  }
  a.undoArmed = 1;
  hideMouse(ed);
  segment(ed, a.anchorX, a.anchorY, m.x, m.y);
  a.anchorX = m.x;
  a.anchorY = m.y;
  showMouse(ed);
  if (m.left == buttonReleased || m.right == buttonReleased) {
    t.drawColour = t.selectedColour;
    a.toolIdle = 1;
  }
}

}  // namespace tess
