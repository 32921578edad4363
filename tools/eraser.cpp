#include "tools/detail/eraser.h"

#include <algorithm>

#include "display/raster.h"
#include "tools/drawing_settings.h"
#include "ui/editor.h"

namespace tess {

void eraseRow(Editor& ed, int16_t x1, int16_t x2, int16_t y) {
  const ScreenLayout& l = ed.display.layout;
  const ToolsState& t = ed.tools;
  x1 = std::max(x1, l.drawLeft);
  x2 = std::min(x2, l.drawRight);
  y = std::clamp(y, l.drawTop, l.drawBottom);
  if (x2 < x1) return;
  const uint8_t v =
      t.activeToolItem == toolEraser && t.selectedColour == Ink::black && t.boxInkFlag ? 0xFF : 0x00;
  const auto n = static_cast<int16_t>(x2 - x1 + 1);
  if (n < 8)
    blitReplace(ed, x1, y, n, v);
  else
    hLine(ed, x1, y, x2, v);
}

}  // namespace tess
