#include "tools/area_editor.h"

#include <algorithm>

#include "display/input.h"
#include "tools/tool_box.h"
#include "tools/transform.h"
#include "ui/editor.h"
#include "ui/messages.h"
#include "ui/poll_input.h"
#include "ui/status_line.h"

namespace tess {
namespace {

// Cells are placed by shifting with the scale but are 2 * scale wide. The two agree for scale 1 (2
// pixels) and 2 (4 pixels), not for 3 (8 against 6). cellPixels has to match as well.
constexpr int16_t magnifiedScale = 2;  // cells of 4 pixels
constexpr int16_t cellPixels = 4;

// The largest area whose view, frame included, the drawing area holds.
int16_t viewLimit(int16_t extent) { return static_cast<int16_t>((extent - 2) / cellPixels); }
int16_t widthLimit(const ScreenLayout& l) {
  return viewLimit(static_cast<int16_t>(l.drawRight - l.drawLeft));
}
int16_t heightLimit(const ScreenLayout& l) {
  return viewLimit(static_cast<int16_t>(l.drawBottom - l.drawTop));
}

bool anyHeld(const MouseState& m) { return m.left == Button::held || m.right == Button::held; }

void waitForButtonsUp(Editor& ed) {
  const MouseState& m = ed.display.mouse;
  while (m.left != Button::up || m.right != Button::up) pollInput(ed);
}

}  // namespace

void drawMagnifiedCell(Editor& ed, int16_t x, int16_t y, int16_t pixel, int16_t scale, int16_t grid) {
  const auto c = static_cast<int16_t>(2 * scale);
  if (c <= 0) return;
  const bool white = pixel != 0;
  // Only the low byte of the shifted value is kept. For scale 2, c is 4 and 0xFF00 >> 3 is 0x1FE0,
  // which leaves 0xE0: three white pixels and a black one for the grid column.
  const uint8_t row = !white ? 0x00 : grid == 1 ? static_cast<uint8_t>(0xFF00u >> (c - 1)) : 0xFF;
  for (int16_t i = 0; i < c; ++i) {
    const bool gridRow = white && grid == 1 && i == c - 1;
    blitReplace(ed, x, static_cast<int16_t>(y + i), c, gridRow ? 0x00 : row);
  }
}

void drawMagnified(Editor& ed, int16_t x, int16_t y, int16_t w, int16_t h, int16_t scale, FarPointer buffer) {
  if (w < 0 || h < 0) return;
  // Both w and h are last indexes, so w + 1 pixels are read per row. Pixel data starts one byte
  // into the row: with w = 20 the pitch is 5, and pixel 10 is bit 5 of byte 2.
  const auto pitch = static_cast<uint16_t>(w / 8 + 3);
  const pc::Memory& mem = ed.pc.memory();
  hideMouse(ed);
  for (int16_t r = 0; r <= h; ++r) {
    const auto rowStart = static_cast<uint16_t>(buffer.offset + pitch * r);
    for (int16_t c = 0; c <= w; ++c) {
      const uint8_t b = mem.read8(buffer.segment, static_cast<uint16_t>(rowStart + 1 + c / 8));
      drawMagnifiedCell(ed, static_cast<int16_t>(x + (c << scale)), static_cast<int16_t>(y + (r << scale)),
                        static_cast<int16_t>(b >> (7 - c % 8) & 1), scale, 1);
    }
  }
  showMouse(ed);
}

void editMagnified(Editor& ed, int16_t x0, int16_t y0, int16_t x1, int16_t y1, FarPointer buffer) {
  const ScreenLayout& l = ed.display.layout;
  const MouseState& m = ed.display.mouse;
  const auto w = static_cast<int16_t>(x1 - x0);
  const auto h = static_cast<int16_t>(y1 - y0);
  const int16_t L = l.drawLeft;
  const int16_t T = l.drawTop;
  const auto viewW = static_cast<int16_t>(cellPixels * w + 5);
  const auto viewH = static_cast<int16_t>(cellPixels * h + 5);
  const uint32_t areaBytes = regionBufferSize(w, h);
  if (w < 0 || h < 0 || L + viewW > l.maxX || T + viewH > l.maxY ||
      !regionFitsUndoBuffer(viewW, viewH, buffer.offset + areaBytes))
    return;
  const FarPointer area = buffer;
  const FarPointer under{buffer.segment, static_cast<uint16_t>(buffer.offset + areaBytes)};

  showStatusMessage(ed, editPrompt);
  saveRegion(ed, x0, y0, w, h, area);
  saveRegion(ed, L, T, viewW, viewH, under);
  drawBox(ed, boxFrameOnly, L, T, static_cast<int16_t>(L + viewW), static_cast<int16_t>(T + viewH), 0, BoxInk{});
  drawMagnified(ed, static_cast<int16_t>(L + 1), static_cast<int16_t>(T + 1), w, h, magnifiedScale, area);
  restoreRegion(ed, static_cast<int16_t>(L + 1), static_cast<int16_t>(T + 1), w, h, area);
  drawBox(ed, boxFrameOnly, L, T, static_cast<int16_t>(L + w + 2), static_cast<int16_t>(T + h + 2), 0, BoxInk{});
  confineMouse(ed, static_cast<int16_t>(L + 2), static_cast<int16_t>(cellPixels * w + 1),
               static_cast<int16_t>(T + 2), static_cast<int16_t>(cellPixels * h + 1),
               static_cast<int16_t>(L + 2 * w), static_cast<int16_t>(T + 2 * h), CursorShow::show);

  for (;;) {
    pollInput(ed);
    if (!anyHeld(m)) continue;
    const int dx = m.x - L;
    const int dy = m.y - T;
    // A press in the small window ends the editing; the cells under it cannot be set.
    if ((dx & ~3) <= w + 2 && (dy & ~3) <= h + 2) break;
    const auto c = static_cast<int16_t>(dx >> 2);
    const auto r = static_cast<int16_t>(dy >> 2);
    // The left button sets the chosen colour, the right button the other one.
    const bool black = (m.left == Button::held) == (ed.tools.selectedColour == Ink::black);
    hideMouse(ed);
    drawMagnifiedCell(ed, static_cast<int16_t>(L + 1 + cellPixels * c),
                      static_cast<int16_t>(T + 1 + cellPixels * r), black ? 0 : 1, magnifiedScale, 1);
    blitReplace(ed, static_cast<int16_t>(L + 1 + c), static_cast<int16_t>(T + 1 + r), 1, black ? 0x00 : 0xFF);
    showMouse(ed);
  }

  saveRegion(ed, static_cast<int16_t>(L + 1), static_cast<int16_t>(T + 1), w, h, area);
  restoreRegion(ed, L, T, viewW, viewH, under);
  restoreRegion(ed, x0, y0, w, h, area);
  confineMouse(ed, 0, l.maxX, 0, l.maxY, x0, y0, CursorShow::show);
  hideMouse(ed);
  waitForButtonsUp(ed);
}

void areaEditTrack(Editor& ed) {
  AppState& a = ed.app;
  const ScreenLayout& l = ed.display.layout;
  const MouseState& m = ed.display.mouse;
  // Choosing the tool stored the page already.
  startBoxTool(ed, StoreView::no);
  toolBoxFollow(ed, m.x, m.y);
  if (m.left == Button::released) {
    a.undoArmed = true;
    ScreenBox b = toolBoxAt(ed, m.x, m.y);
    // A box sized while the status line was hidden would give a view below the
    // smaller area once it is shown: the area is cut to what the view can show.
    b.right = std::min(b.right, static_cast<int16_t>(b.left + widthLimit(l)));
    b.bottom = std::min(b.bottom, static_cast<int16_t>(b.top + heightLimit(l)));
    xorToolBox(ed, a.anchorX, a.anchorY);
    editMagnified(ed, b.left, b.top, b.right, b.bottom, undoRegion(ed));
    xorToolBox(ed, a.anchorX, a.anchorY);
  } else if (m.right == Button::held) {
    resizeToolBox(ed, BoxShape::free, widthLimit(l), heightLimit(l));
  }
}

}  // namespace tess
