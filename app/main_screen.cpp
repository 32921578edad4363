#include "app/main_screen.h"

#include "app/editor.h"
#include "display/geometry.h"
#include "display/input.h"

namespace tess {
namespace {

// A plain white frame, one pixel at a time; the main screen is drawn once.
void setWhite(Editor& ed, int16_t x, int16_t y) {
  const PixelAddress a = pixelAddress(ed.display, x, y);
  auto& mem = ed.pc.memory();
  mem.write8(a.segment, a.offset, static_cast<uint8_t>(mem.read8(a.segment, a.offset) | (1u << a.bit)));
}

void frame(Editor& ed, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  for (int16_t x = x1; x <= x2; ++x) {
    setWhite(ed, x, y1);
    setWhite(ed, x, y2);
  }
  for (int16_t y = y1; y <= y2; ++y) {
    setWhite(ed, x1, y);
    setWhite(ed, x2, y);
  }
}

}  // namespace

void drawMainScreen(Editor& ed) {
  const ScreenLayout& l = ed.display.layout;
  hideMouse(ed);
  frame(ed, l.iconBarLeft, iconBarTop, static_cast<int16_t>(l.iconBarLeft + iconBarWidth), iconBarBottom);
  for (int16_t i = 0; i < iconCount; ++i) {
    const auto x = static_cast<int16_t>(l.iconBarLeft + iconPitch * i);
    frame(ed, static_cast<int16_t>(x + 3), 3, static_cast<int16_t>(x + 34), 30);
  }
  frame(ed, l.readoutLeft, 0, static_cast<int16_t>(l.readoutLeft + readoutWidth), iconBarBottom);
  frame(ed, 0, 0, 103, 34);
  frame(ed, 0, 36, l.maxX, l.maxY);
  frame(ed, 7, 39, static_cast<int16_t>(l.maxX - 7), static_cast<int16_t>(l.maxY - 4));
  showMouse(ed);
  drawScrollIndicators(ed);
}

void drawScrollIndicators(Editor&) {}

}  // namespace tess
