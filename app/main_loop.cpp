#include "app/main_loop.h"

#include "app/dispatch.h"
#include "app/main_screen.h"
#include "display/adapter.h"
#include "display/cursor_shapes.h"
#include "display/host_page.h"
#include "display/input.h"
#include "display/page.h"
#include "display/undo.h"
#include "display/viewport.h"
#include "tools/drawing_settings.h"
#include "tools/move_view.h"
#include "ui/editor.h"
#include "ui/messages.h"
#include "ui/poll_input.h"
#include "ui/scroll_indicators.h"
#include "ui/status_line.h"

namespace tess {
namespace {

constexpr int16_t statusShownBottomMargin = 18;
constexpr int16_t statusHiddenBottomMargin = 5;

void setArrowOnce(Editor& ed) {
  if (ed.app.arrowSet) return;
  setCursorShape(ed, arrowCursor);
  ed.app.arrowSet = true;
  ed.app.currentCursorShape = arrowCursor;
}

bool inLogoBox(const ScreenLayout& l, const MouseState& m) { return m.x < l.iconBarLeft && m.y < iconBarBottom; }

bool inIconBar(const ScreenLayout& l, const MouseState& m) {
  return iconBarTop < m.y && m.y < iconBarBottom && l.iconBarLeft < m.x && m.x < l.iconBarRight;
}

bool inDrawingRows(const ScreenLayout& l, const MouseState& m) { return l.drawTop <= m.y && m.y < l.drawBottom; }

bool inReadoutBox(const ScreenLayout& l, const MouseState& m) {
  return l.readoutLeft < m.x && m.x < l.readoutLeft + readoutWidth && 0 < m.y && m.y < iconBarBottom;
}

}  // namespace

void leaveDrawingArea(Editor& ed) {
  AppState& a = ed.app;
  const LeaveHandler leave = a.tool.leaveHandler;
  if (leave && a.toolIdle) return;
  // feedbackX -1 means nothing is drawn to take off; the tool is still made idle so
  // that it never stays busy across a visit to the icon bar.
  if (leave && a.feedbackX != -1) leave(ed, a.anchorX, a.anchorY, a.feedbackX, a.feedbackY, 1, 1);
  a.toolIdle = true;
  showMouse(ed);
}

void runActiveTool(Editor& ed) {
  AppState& a = ed.app;
  if (a.toolCursorShape != a.currentCursorShape) {
    setCursorShape(ed, a.toolCursorShape);
    a.currentCursorShape = a.toolCursorShape;
    a.arrowSet = false;
  }
  if (a.repromptOnEntry) showStatusMessage(ed, a.toolPrompt);
  if (a.tool.trackHandler) a.tool.trackHandler(ed);
}

void undoToggle(Editor& ed) {
  AppState& a = ed.app;
  Viewport& v = ed.display.viewport;
  if (a.tool.trackHandler == moveViewTrack) {
    // The view is about to move: the page takes the screen's edits first.
    storeViewport(ed);
    if (a.undoArmed) {
      v.undoneOrigin = {v.originX, v.originY};
      v.originX = v.viewBookmark.x;
      v.originY = v.viewBookmark.y;
      a.undoArmed = false;
    } else {
      v.originX = v.undoneOrigin.x;
      v.originY = v.undoneOrigin.y;
      a.undoArmed = true;
    }
    showViewport(ed);
    drawScrollIndicators(ed);
    return;
  }
  if (a.undoArmed) {
    saveUndo(ed);
    showViewport(ed);
    a.undoArmed = false;
  } else {
    restoreUndo(ed);
    a.undoArmed = true;
  }
}

void setDrawingAreaBottom(Editor& ed) {
  ScreenLayout& l = ed.display.layout;
  l.drawBottom = static_cast<int16_t>(l.maxY - (ed.app.statusLineShown ? statusShownBottomMargin
                                                                             : statusHiddenBottomMargin));
}

void toggleStatusLine(Editor& ed) {
  AppState& a = ed.app;
  // Either way the drawing area changes height: the page takes the screen first, so
  // that no edit is lost under the box or beyond the smaller area, and the undo starts
  // afresh from the new area.
  storeViewport(ed);
  a.undoArmed = true;
  if (!a.statusLineShown) {
    a.statusLineShown = true;
    setDrawingAreaBottom(ed);
    showStatusMessage(ed, a.toolPrompt);
  } else {
    a.statusLineShown = false;
    setDrawingAreaBottom(ed);
    drawStatusLine(ed, 0);
  }
}

// Between operations: no button held and no tool feedback (a rubber band, a frame
// following the cursor) drawn over the picture.
bool atRest(const Editor& ed) {
  const AppState& a = ed.app;
  const MouseState& m = ed.display.mouse;
  if (m.left != Button::up || m.right != Button::up) return false;
  const LeaveHandler leave = a.tool.leaveHandler;
  const bool feedbackShown = leave && leave != emptyLeave && !a.toolIdle && a.feedbackX != -1;
  return !feedbackShown;
}

void mainLoopPass(Editor& ed) {
  pollInput(ed);
  AppState& a = ed.app;
  MouseState& m = ed.display.mouse;
  const ScreenLayout& l = ed.display.layout;
  if (inLogoBox(l, m)) {
    showStatusMessage(ed, undoMessage);
    leaveDrawingArea(ed);
    setArrowOnce(ed);
    if (m.left == Button::released) undoToggle(ed);
  } else if (inIconBar(l, m)) {
    leaveDrawingArea(ed);
    setArrowOnce(ed);
    if (dispatchIcon(ed) == -1) a.running = false;
  } else if (inDrawingRows(l, m)) {
    if (m.x < l.drawLeft) m.x = l.drawLeft;
    if (m.x > l.drawRight) m.x = static_cast<int16_t>(l.drawRight - 1);
    runActiveTool(ed);
  } else if (inReadoutBox(l, m)) {
    // No leave here: a rubber band stays until the cursor crosses another region.
    showStatusMessage(ed, readoutMessage);
    if (m.left == Button::released) toggleStatusLine(ed);
  } else {
    leaveDrawingArea(ed);
  }
  if (atRest(ed)) announceRest(ed);
}

void runMainLoop(Editor& ed) {
  while (ed.app.running) mainLoopPass(ed);
}

}  // namespace tess
