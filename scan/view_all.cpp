#include "scan/view_all.h"

#include "display/input.h"
#include "display/viewport.h"
#include "scan/pick_page_area.h"
#include "ui/editor.h"
#include "ui/messages.h"
#include "ui/scroll_indicators.h"
#include "ui/status_line.h"

namespace tess {
void viewAllImage(Editor& ed) {
  const ScreenLayout& l = ed.display.layout;
  SelectionState& s = ed.scan.selection;
  // The viewport in overview pixels.
  s.width = static_cast<int16_t>((l.drawRight - l.drawLeft + 1) / 4);
  s.height = static_cast<int16_t>((l.drawBottom - l.drawTop + 1) /
                                  (ed.app.overviewRowFactor > 0 ? ed.app.overviewRowFactor : 1));
  showStatusMessage(ed, selectViewAreaMessage);
  const PageArea a = pickPageArea(ed, PickReturn::atOnce, PickSize::fixed);
  if (!a.abandoned) {
    ed.display.viewport.originX = static_cast<int16_t>(a.pageColumn);
    ed.display.viewport.originY = static_cast<int16_t>(a.pageRow);
  }
  showViewport(ed);
  drawScrollIndicators(ed);
  showMouse(ed);
}

}  // namespace tess
