#include "tools/move_copy.h"

#include <algorithm>

#include "display/input.h"
#include "display/raster.h"
#include "tools/tool_box.h"
#include "tools/transform.h"
#include "ui/editor.h"

namespace tess {
namespace {


void pick(Editor& ed, const ScreenBox& b) {
  ToolsState& t = ed.tools;
  if (!regionFitsUndoBuffer(boxWidth(b), boxHeight(b))) {
    xorToolBox(ed, ed.app.anchorX, ed.app.anchorY);
    return;
  }
  t.sourceBox = b;
  saveRegion(ed, b.left, b.top, boxWidth(b), boxHeight(b), undoRegion(ed));
  t.moveCopyPhase = MoveCopyPhase::placeSource;
}

// The source rows are cut to the drawing area: it may have become lower since the
// source was saved (the status line shown from the readout box, which is reached
// without leaving the tool), and nothing below it may be painted.
void place(Editor& ed, const ScreenBox& b) {
  AppState& a = ed.app;
  ToolsState& t = ed.tools;
  const ScreenLayout& l = ed.display.layout;
  const ScreenBox s = t.sourceBox;
  xorToolBox(ed, a.anchorX, a.anchorY);
  xorToolBox(ed, s.left, s.top);
  if (t.moveMode == CutMode::move)
    for (int y = s.top; y <= std::min(s.bottom, l.drawBottom); ++y)
      hLine(ed, s.left, static_cast<int16_t>(y), s.right, 0xFF);
  const int16_t w = boxWidth(s);
  const int16_t h = boxHeight(s);
  int x = b.left;
  int y = b.top;
  if (x + w > l.drawRight) x = l.drawRight - w;
  if (y + h > l.drawBottom) y = l.drawBottom - h;
  x = std::max<int>(x, l.drawLeft);
  y = std::max<int>(y, l.drawTop);
  // Rows of the saved copy that no longer fit the area are dropped; the buffer's row
  // length depends on the width alone.
  const int rows = std::min<int>(h, l.drawBottom - y);
  if (rows >= 0)
    restoreRegion(ed, static_cast<int16_t>(x), static_cast<int16_t>(y), w, static_cast<int16_t>(rows),
                  undoRegion(ed));
  t.moveCopyPhase = MoveCopyPhase::pickSource;
  xorToolBox(ed, a.anchorX, a.anchorY);
}

}  // namespace

void moveCopyTrack(Editor& ed) {
  AppState& a = ed.app;
  ToolsState& t = ed.tools;
  const MouseState& m = ed.display.mouse;
  if (startBoxTool(ed, StoreView::yes)) t.moveCopyPhase = MoveCopyPhase::pickSource;
  toolBoxFollow(ed, m.x, m.y);
  if (m.left == Button::released) {
    const ScreenBox b = toolBoxAt(ed, m.x, m.y);
    a.undoArmed = true;
    if (t.moveCopyPhase == MoveCopyPhase::pickSource) {
      // The outline goes; the next movement draws it back here as the source mark.
      xorToolBox(ed, a.anchorX, a.anchorY);
      pick(ed, b);
    } else {
      place(ed, b);
    }
  } else if (m.right == Button::held) {
    if (t.moveCopyPhase == MoveCopyPhase::placeSource) xorToolBox(ed, t.sourceBox.left, t.sourceBox.top);
    t.moveCopyPhase = MoveCopyPhase::pickSource;
    resizeToolBox(ed, BoxShape::free, noSizeLimit, noSizeLimit);
  }
}

// The source mark and the moving outline have the same size; where the anchor is at
// the source corner they cancel, so removing both always leaves the screen clean.
void moveCopyLeave(Editor& ed, int16_t anchorX, int16_t anchorY, int16_t, int16_t, int16_t, int16_t) {
  ToolsState& t = ed.tools;
  xorToolBox(ed, anchorX, anchorY);
  if (t.moveCopyPhase == MoveCopyPhase::placeSource) xorToolBox(ed, t.sourceBox.left, t.sourceBox.top);
  t.moveCopyPhase = MoveCopyPhase::pickSource;
}

}  // namespace tess
