#include "tools/screen_ops.h"

#include "display/page.h"
#include "display/undo.h"
#include "display/viewport.h"
#include "scan/select_area.h"
#include "scan/view_all.h"
#include "ui/editor.h"
#include "ui/messages.h"
#include "ui/status_line.h"

namespace tess {
namespace {

void redrawFromPage(Editor& ed) {
  const DrawingWindow w = drawingWindow(ed);
  drawPageWindow(ed, w.x, w.y, w.widthBytes, w.height, ed.display.viewport.originX,
                 ed.display.viewport.originY, KeepOrigin::keep);
}

// A change of the page itself: the screen already shows the new page, so the undo
// click brings back the view from before (the UndoBuffer), and the next click the
// page again.
void changePage(Editor& ed, void (*change)(Display&, uint16_t)) {
  saveUndo(ed);
  change(ed, 0xFFFF);
  redrawFromPage(ed);
  ed.app.undoArmed = false;
}

}  // namespace

void eraseOrInvertArea(Editor& ed, AreaMode mode) {
  if (selectArea(ed, SelectForm::plain) != 0) return;
  const SelectionState& s = ed.scan.selection;
  for (int16_t y = s.y1; y <= s.y2; ++y) {
    if (mode == AreaMode::clear)
      hLine(ed, s.x1, y, s.x2, 0xFF);
    else
      xorHLine(ed, s.x1, y, s.x2, 0xFF);
  }
}

void drawFrameLines(Editor& ed, int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t pattern,
                    DrawMode mode) {
  hLine(ed, x1, y1, x2, pattern);
  hLine(ed, x1, y2, x2, pattern);
  drawLine(ed, x1, y1, x1, y2, mode, Ink::white);
  drawLine(ed, x2, y1, x2, y2, mode, Ink::white);
}

void runScreenCommand(Editor& ed, uint16_t selection) {
  const DrawingWindow w = drawingWindow(ed);
  switch (selection) {
    case screenClearScreen:
      fillBytes(ed, w.x, w.y, w.widthBytes, w.height, 0xFFFF);
      ed.app.undoArmed = true;
      break;
    case screenClearSubScreen:
      showStatusMessage(ed, selectEraseAreaMessage);
      eraseOrInvertArea(ed, AreaMode::clear);
      ed.app.undoArmed = true;
      break;
    case screenClearImage:
      changePage(ed, fillPage);
      break;
    case screenInvertScreen:
      invertBytes(ed, w.x, w.y, w.widthBytes, w.height);
      ed.app.undoArmed = true;
      break;
    case screenInvertSubScreen:
      showStatusMessage(ed, selectInvertAreaMessage);
      eraseOrInvertArea(ed, AreaMode::invert);
      ed.app.undoArmed = true;
      break;
    case screenInvertImage:
      // Unstored strokes on the screen are inverted with the rest of the page.
      storeViewport(ed);
      changePage(ed, invertPage);
      break;
    case screenViewAll:
      viewAllImage(ed);
      // The view moved: the screen shows the page, and there is nothing to take back.
      ed.app.undoArmed = true;
      break;
    default:
      break;
  }
}

}  // namespace tess
