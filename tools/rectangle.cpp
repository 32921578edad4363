#include "tools/rectangle.h"

#include <utility>

#include "display/raster.h"
#include "tools/drawing_settings.h"
#include "ui/ink.h"

namespace tess {

void drawThickBox(Editor& ed, int16_t style, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t width,
                  int16_t pattern, BoxInk ink) {
  // The corners are ordered first, because k moves the first corner right and down and the second
  // left and up.
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  const int h = width / 2;
  // Width 3 gives k from -1 to 1; width 4 gives -2 to 1, with the extra ring outside.
  for (int k = -h; k <= width - h - 1; ++k)
    drawBox(ed, style, static_cast<int16_t>(x1 + k), static_cast<int16_t>(y1 + k),
            static_cast<int16_t>(x2 - k), static_cast<int16_t>(y2 - k), pattern, ink);
}

BoxInk stampInk(const Editor& ed, int16_t style) {
  const ToolsState& t = ed.tools;
  const bool blackFrame =
      style == boxFrameOnly && t.activeToolItem == toolRectangle && t.selectedColour == Ink::black && t.boxInkFlag;
  return {drawInk(ed), blackFrame ? Ink::black : Ink::white};
}

}  // namespace tess
