#include "tools/circle.h"

#include <algorithm>
#include <cstdlib>

#include "display/input.h"
#include "ui/editor.h"
#include "ui/ink.h"
#include "ui/poll_input.h"
#include "ui/status_line.h"

namespace tess {
namespace {

constexpr int16_t minRadiusX = 8;
constexpr int16_t minRadiusY = 2;

// Saturates instead of wrapping, so a far point stays off the screen: 40000 becomes 32767, where a
// plain cast would give -25536.
int16_t toInt16(int64_t v) { return static_cast<int16_t>(std::clamp<int64_t>(v, -32768, 32767)); }

enum class Region { flat, steep };

// One curve point: an inverted pixel, or the brush across the curve (a vertical run
// on the flat part, a horizontal one on the steep part).
void plotPoint(Editor& ed, int64_t px, int64_t py, DrawMode mode, Region region) {
  const ScreenLayout& l = ed.display.layout;
  const int16_t x = toInt16(px);
  const int16_t y = toInt16(py);
  if (mode == DrawMode::exclusiveOr) {
    plotRun(ed, x, y, 1, DrawMode::exclusiveOr, drawInk(ed));
    return;
  }
  const int width = ed.tools.lineWidth;
  if (region == Region::flat) {
    if (x < l.drawLeft || x > l.drawRight) return;
    for (int k = 0; k < width; ++k) plotRun(ed, x, toInt16(y - width / 2 + k), 1, DrawMode::set, drawInk(ed));
    return;
  }
  int s = x - width / 2;
  int n = width;
  if (s > l.drawRight || y < l.drawTop || y > l.drawBottom) return;
  if (s + n > l.drawRight) {
    n = l.drawRight - s;
  } else if (s < l.drawLeft) {
    n -= l.drawLeft - s;
    s = l.drawLeft;
  }
  if (n <= 0) return;
  if (ed.app.drawColour == Ink::black)
    blitClearWhereSet(ed, static_cast<int16_t>(s), y, static_cast<int16_t>(n), 0xFF);
  else
    blitOr(ed, static_cast<int16_t>(s), y, static_cast<int16_t>(n), 0xFF);
}

void plotFour(Editor& ed, int64_t cx, int64_t cy, int64_t x, int64_t y, DrawMode mode, Region region) {
  plotPoint(ed, cx + x, cy + y, mode, region);
  plotPoint(ed, cx + x, cy - y, mode, region);
  plotPoint(ed, cx - x, cy + y, mode, region);
  plotPoint(ed, cx - x, cy - y, mode, region);
}

void outline(Editor& ed) {
  const AppState& a = ed.app;
  drawEllipse(ed, a.anchorX, a.anchorY, ed.tools.toolBoxWidth, ed.tools.toolBoxHeight, DrawMode::exclusiveOr);
}

void resizeRadii(Editor& ed) {
  AppState& a = ed.app;
  ToolsState& t = ed.tools;
  const MouseState& m = ed.display.mouse;
  setMousePosition(ed, toInt16(a.anchorX + t.toolBoxWidth), toInt16(a.anchorY + t.toolBoxHeight));
  for (;;) {
    pollInput(ed);
    const auto rx = static_cast<int16_t>(std::abs(m.x - a.anchorX));
    const auto ry = static_cast<int16_t>(std::abs(m.y - a.anchorY));
    if (m.right == Button::released) {
      setMousePosition(ed, a.anchorX, a.anchorY);
      return;
    }
    if (rx < minRadiusX || ry < minRadiusY || (rx == t.toolBoxWidth && ry == t.toolBoxHeight)) continue;
    showReadout(ed, -1, -1, rx, ry);
    outline(ed);
    t.toolBoxWidth = rx;
    t.toolBoxHeight = ry;
    // The leaveHandler gets the radii from here; the cursor may leave on the next poll.
    a.feedbackX = rx;
    a.feedbackY = ry;
    outline(ed);
  }
}

}  // namespace

// 64-bit sums: the same values as the 32-bit walk for every radius the screen can
// show, and no overflow for larger ones.
void drawEllipse(Editor& ed, int16_t cx, int16_t cy, int16_t a, int16_t b, DrawMode mode) {
  hideMouse(ed);
  const int64_t a2 = int64_t{a} * a;
  const int64_t b2 = int64_t{b} * b;
  int64_t x = 0;
  int64_t y = b;
  // d is the ellipse equation at the midpoint between the two candidate pixels, and px and py are
  // its slopes 2 * b2 * x and 2 * a2 * y. With both radii 8, d runs -432, -240, 80, so y stays 8
  // for x = 0 to 2 and drops to 7 at x = 3.
  int64_t d = b2 - a2 * b + a2 / 4;
  int64_t px = 0;
  int64_t py = 2 * a2 * b;
  // A zero radius makes py 0 and skips the flat walk, whose body would otherwise run once.
  if (py > 0) {
    do {
      plotFour(ed, cx, cy, x, y, mode, Region::flat);
      if (d > 0) {
        --y;
        py -= 2 * a2;
        d -= py;
      }
      ++x;
      px += 2 * b2;
      d += b2 + px;
    } while (px < py);
  }
  // Moves the test point from (x + 1, y - 1/2) to (x + 1/2, y - 1), as from here y steps every
  // time and x only when d is negative.
  d += (3 * (a2 - b2) / 2 - px - py) / 2;
  plotFour(ed, cx, cy, x, y, mode, Region::flat);
  while (y >= 0) {
    plotFour(ed, cx, cy, x, y, mode, Region::steep);
    if (d < 0) {
      ++x;
      px += 2 * b2;
      d += px;
    }
    --y;
    py -= 2 * a2;
    d += a2 - py;
  }
  showMouse(ed);
}

void circleTrack(Editor& ed) {
  AppState& a = ed.app;
  const ToolsState& t = ed.tools;
  const MouseState& m = ed.display.mouse;
  a.feedbackX = t.toolBoxWidth;
  a.feedbackY = t.toolBoxHeight;
  if (a.toolIdle) {
    a.anchorX = -1;
    a.toolIdle = false;
  }
  if (m.x != a.anchorX || m.y != a.anchorY) {
    if (a.anchorX != -1) outline(ed);
    a.anchorX = m.x;
    a.anchorY = m.y;
    showReadout(ed, a.anchorX, a.anchorY, t.toolBoxWidth, t.toolBoxHeight);
    outline(ed);
  }
  if (m.left == Button::held) {
    a.undoArmed = true;
    hideMouse(ed);
    outline(ed);
    drawEllipse(ed, a.anchorX, a.anchorY, t.toolBoxWidth, t.toolBoxHeight, DrawMode::set);
    showReadout(ed, a.anchorX, a.anchorY, -1, -1);
    a.toolIdle = true;
    showMouse(ed);
  } else if (m.right == Button::held) {
    resizeRadii(ed);
  }
}

void ellipseLeave(Editor& ed, int16_t anchorX, int16_t anchorY, int16_t feedbackX, int16_t feedbackY, int16_t,
                  int16_t) {
  drawEllipse(ed, anchorX, anchorY, feedbackX, feedbackY, DrawMode::exclusiveOr);
}

}  // namespace tess
