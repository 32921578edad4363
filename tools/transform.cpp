// transformTrack, the trackHandler of the mirrors, the rotation and the scaling: the
// tool box follows the cursor as an outline and a left click acts on the box under
// it, in place on the screen. Scale takes two clicks, the source box and then the
// destination box; between them the source stays marked and the cursor cannot leave
// the drawing area.
#include "tools/transform.h"

#include <algorithm>
#include <utility>

#include "display/input.h"
#include "display/viewport.h"
#include "tools/mirror.h"
#include "tools/rotate.h"
#include "tools/scale.h"
#include "tools/tool_box.h"
#include "ui/editor.h"

namespace tess {
namespace {

int16_t clampToInt16(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

// The rotation needs a square. A box sized while the status line was hidden is cut by
// the smaller area's bottom once it is shown again, so it is turned as the largest
// square from its top-left corner that the cut box holds.
void rotateBox(Editor& ed, const ScreenBox& b) {
  const auto side = std::min(boxWidth(b), boxHeight(b));
  if (side < 0 || !regionFitsUndoBuffer(side, side)) return;
  const FarPointer buffer = undoRegion(ed);
  saveRegion(ed, b.left, b.top, side, side, buffer);
  rotateQuarter(ed, b.left, b.top, side, side, buffer);
}

// The first click of Scale keeps the source; the second scales it into the box.
// Returns true when the outline is to be drawn again.
bool scaleClick(Editor& ed, const ScreenBox& b) {
  ToolsState& t = ed.tools;
  if (t.scaleSourcePicked) {
    t.sourceBox = b;
    return false;
  }
  const ScreenBox& s = t.sourceBox;
  xorBoxOfSize(ed, s.left, s.top, boxWidth(s), boxHeight(s));
  scaleRegion(ed, s.left, s.top, boxWidth(s), boxHeight(s), b.left, b.top, boxWidth(b), boxHeight(b));
  return true;
}

}  // namespace

FarPointer undoRegion(const Editor& ed, uint16_t offset) { return {ed.display.work.undoBuffer, offset}; }

ScreenBox toolBoxAt(const Editor& ed, int16_t x, int16_t y) {
  const ScreenLayout& l = ed.display.layout;
  const ToolsState& t = ed.tools;
  int x1 = x, x2 = x + t.toolBoxWidth, y1 = y, y2 = y + t.toolBoxHeight;
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  x2 = std::min<int>(x2, l.drawRight);
  y2 = std::min<int>(y2, l.drawBottom);
  y1 = std::max<int>(y1, l.drawTop);
  x1 = std::max<int>(x1, l.drawLeft);
  return {clampToInt16(x1), clampToInt16(y1), clampToInt16(x2), clampToInt16(y2)};
}

bool startBoxTool(Editor& ed, StoreView store) {
  AppState& a = ed.app;
  if (!a.toolIdle) return false;
  a.anchorX = -1;
  a.toolIdle = false;
  if (store == StoreView::yes) {
    a.undoArmed = true;
    storeViewport(ed);
  }
  hideMouse(ed);
  return true;
}

void toolBoxFollow(Editor& ed, int16_t x, int16_t y) {
  AppState& a = ed.app;
  if (x == a.anchorX && y == a.anchorY) return;
  if (a.anchorX != -1) xorToolBox(ed, a.anchorX, a.anchorY);
  a.anchorX = x;
  a.anchorY = y;
  xorToolBox(ed, x, y);
}

void xorBoxOfSize(Editor& ed, int16_t x, int16_t y, int16_t w, int16_t h) {
  ToolsState& t = ed.tools;
  const auto size = std::pair{t.toolBoxWidth, t.toolBoxHeight};
  t.toolBoxWidth = w;
  t.toolBoxHeight = h;
  xorToolBox(ed, x, y);
  std::tie(t.toolBoxWidth, t.toolBoxHeight) = size;
}

void transformTrack(Editor& ed) {
  AppState& a = ed.app;
  ToolsState& t = ed.tools;
  const ScreenLayout& l = ed.display.layout;
  const MouseState& m = ed.display.mouse;
  startBoxTool(ed, StoreView::yes);
  int16_t x = m.x;
  int16_t y = m.y;
  if (t.transformMode == TransformMode::rotate) {
    if (x + t.toolBoxWidth > l.drawRight) x = clampToInt16(l.drawRight - t.toolBoxWidth);
    if (y + t.toolBoxHeight > l.drawBottom) y = clampToInt16(l.drawBottom - t.toolBoxHeight);
  }
  toolBoxFollow(ed, x, y);

  if (m.left == Button::released) {
    if (t.transformMode == TransformMode::scale) {
      // The first click picks the source, the second scales it.
      t.scaleSourcePicked = !t.scaleSourcePicked;
      // Between the two clicks the cursor stays on the rows where the main loop runs
      // the tool (the area's last row counts as outside), so the source mark is never
      // left behind by a leave.
      if (t.scaleSourcePicked)
        confineMouse(ed, l.drawLeft, static_cast<int16_t>(l.drawRight - l.drawLeft), l.drawTop,
                     static_cast<int16_t>(l.drawBottom - 1 - l.drawTop), m.x, m.y, CursorShow::keep);
      else
        confineMouse(ed, 0, l.maxX, 0, l.maxY, m.x, m.y, CursorShow::keep);
    }
    if (t.transformMode != TransformMode::scale || !t.scaleSourcePicked) a.undoArmed = true;
    const ScreenBox b = toolBoxAt(ed, x, y);
    xorToolBox(ed, a.anchorX, a.anchorY);
    switch (t.transformMode) {
      case TransformMode::rotate:
        rotateBox(ed, b);
        break;
      case TransformMode::mirrorHorizontal:
        flipHorizontal(ed, b.left, b.top, boxWidth(b), boxHeight(b));
        break;
      case TransformMode::mirrorVertical:
        flipVertical(ed, b.left, b.top, boxWidth(b), boxHeight(b));
        break;
      case TransformMode::scale:
        // The source stays marked: the next movement draws the outline here again.
        if (!scaleClick(ed, b)) return;
        break;
      default:
        break;
    }
    xorToolBox(ed, a.anchorX, a.anchorY);
    t.scaleSourcePicked = false;
  } else if (m.right == Button::held) {
    resizeToolBox(ed, t.transformMode == TransformMode::rotate ? BoxShape::square : BoxShape::free, noSizeLimit,
                  noSizeLimit);
  }
}

}  // namespace tess
