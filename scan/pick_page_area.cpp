#include "scan/pick_page_area.h"

#include <algorithm>

#include "display/input.h"
#include "display/page.h"
#include "display/raster.h"
#include "display/viewport.h"
#include "scan/overview.h"
#include "scan/select_area.h"
#include "ui/editor.h"
#include "ui/scroll_indicators.h"

namespace tess {

PageSpan clipToPage(uint16_t row, uint16_t columnByte, uint16_t rows, uint16_t bytes) {
  // A start beyond the page leaves no room instead of a negative one that would wrap in uint16_t;
  // 10 rows at row 1240 become 2.
  const int32_t rowRoom = std::max<int32_t>(0, page::height - int32_t{row});
  const int32_t byteRoom = std::max<int32_t>(0, page::bytesPerRow - int32_t{columnByte});
  return {static_cast<uint16_t>(std::min<int32_t>(rows, rowRoom)),
          static_cast<uint16_t>(std::min<int32_t>(bytes, byteRoom))};
}

PageArea pageAreaOf(const Editor& ed, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  const OverviewFrame& f = ed.scan.overview;
  // A fixed size as wide or as high as the overview is pulled to x0 - 1 or y0 - 1
  // by the selection's clamp; the page area must not start before the page.
  x1 = std::max(x1, f.x0);
  y1 = std::max(y1, f.y0);
  x2 = std::max(std::min(x2, overviewRight(f)), x1);
  y2 = std::max(std::min(y2, overviewBottom(f)), y1);
  PageArea a;
  a.pageRow = static_cast<uint16_t>((y1 - f.y0) * f.rowFactor);
  a.pageColumn = static_cast<uint16_t>((x1 - f.x0) * 4);
  // Both end columns count: x1 = x0 + 10 and x2 = x0 + 89 give 80 * 4 / 8 = 40 bytes.
  a.areaBytes = static_cast<uint16_t>(((x2 - x1) * 4 + 4) / 8);
  a.areaRows = static_cast<uint16_t>((y2 - y1) * f.rowFactor);
  const PageSpan span =
      clipToPage(a.pageRow, static_cast<uint16_t>(a.pageColumn / 8), a.areaRows, a.areaBytes);
  a.areaRows = span.rows;
  a.areaBytes = span.bytes;
  const PageRow at = pageRow(ed.display.work, static_cast<int16_t>(a.pageRow));
  a.areaSegment = at.segment;
  a.areaOffset = static_cast<uint16_t>(at.offset + a.pageColumn / 8);
  return a;
}

PageArea pickPageArea(Editor& ed, PickReturn returnAt, PickSize size) {
  placeOverview(ed, OverviewLayout::centred);
  buildOverview(ed);
  const DrawingWindow w = drawingWindow(ed);
  fillBytes(ed, w.x, w.y, w.widthBytes, w.height, 0x0000);
  hideMouse(ed);
  drawOverviewFrame(ed);
  const OverviewFrame& f = ed.scan.overview;
  confineMouse(ed, f.x0, 315, f.y0, static_cast<int16_t>(f.height - 1), f.x0, f.y0, CursorShow::keep);

  SelectionState& s = ed.scan.selection;
  if (size == PickSize::fixed) {
    s.mayAbandon = true;
    selectArea(ed, SelectForm::overview);
    s.mayAbandon = false;
  } else {
    s.width = s.height = 8;
    selectArea(ed, SelectForm::overview);
  }
  PageArea& a = ed.scan.pageArea;
  a = pageAreaOf(ed, s.x1, s.y1, s.x2, s.y2);
  a.abandoned = s.abandoned;

  if (returnAt == PickReturn::redraw) {
    showViewport(ed);
    drawScrollIndicators(ed);
    showMouse(ed);
  }
  return a;
}

}  // namespace tess
