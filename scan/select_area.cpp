#include "scan/select_area.h"

#include <algorithm>

#include "display/input.h"
#include "display/raster.h"
#include "scan/overview.h"
#include "ui/editor.h"
#include "ui/poll_input.h"
#include "ui/status_line.h"

namespace tess {
namespace {

constexpr int16_t smallestSide = 4;

// Remembers the outline now on the screen. Because inversion is its own undo, remove must repeat
// exactly the stored coordinates, with the pixels below unchanged in between; if something else
// repaints them, drawn has to be set to false instead.
struct Frame {
  bool drawn = false;
  int16_t x = 0, y = 0, width = 0, height = 0;

  void remove(Editor& ed) {
    if (drawn) xorSelectionFrame(ed, x, y, width, height);
    drawn = false;
  }
  void draw(Editor& ed, int16_t atX, int16_t atY, int16_t w, int16_t h) {
    remove(ed);
    x = atX;
    y = atY;
    width = w;
    height = h;
    xorSelectionFrame(ed, x, y, width, height);
    drawn = true;
  }
};

// Where the cursor may put the rectangle's top-left inside the overview: a placement
// may hang over the right and bottom edges, any other rectangle stays inside.
void clampToOverview(const Editor& ed, int16_t& x, int16_t& y) {
  const SelectionState& s = ed.scan.selection;
  const OverviewFrame& f = ed.scan.overview;
  const int16_t right = overviewRight(f);
  const int16_t bottom = overviewBottom(f);
  if (s.placementMode) {
    x = std::min(x, right);
    y = std::min(y, bottom);
  } else {
    // A rectangle as wide or as high as the overview would be pulled in front of it.
    x = std::max(std::min(x, static_cast<int16_t>(right - s.width)), f.x0);
    y = std::max(std::min(y, static_cast<int16_t>(bottom - s.height)), f.y0);
  }
}

void blackRows(Editor& ed, int16_t x1, int16_t x2, int16_t fromRow, int16_t toRow) {
  for (int16_t row = fromRow; row <= toRow; ++row) hLine(ed, x1, row, x2, 0x00);
}

// After a resize in size preview mode: the overview shrunk into the new size, black
// where the previous, larger one was, and the white edge at its right.
void redrawSizePreview(Editor& ed, Frame& frame) {
  SelectionState& s = ed.scan.selection;
  const OverviewFrame& f = ed.scan.overview;
  // Must come before the overview is painted: inverting the old outline over new pixels would
  // leave it visible.
  frame.remove(ed);
  drawOverviewScaled(ed, f.x0, f.y0, s.width, s.height);
  // Going from 250 to 200 wide blackens columns x0 + 200 to x0 + 316; growing needs nothing, as
  // the new picture covers the old one.
  if (s.width < s.shownWidth)
    blackRows(ed, static_cast<int16_t>(f.x0 + s.width), static_cast<int16_t>(f.x0 + 316),
              static_cast<int16_t>(f.y0 - 1), overviewBottom(f));
  if (s.height < s.shownHeight)
    blackRows(ed, static_cast<int16_t>(f.x0 - 1), static_cast<int16_t>(f.x0 + 316),
              static_cast<int16_t>(f.y0 + s.height), overviewBottom(f));
  drawLine(ed, static_cast<int16_t>(f.x0 + 316), static_cast<int16_t>(f.y0 - 1),
           static_cast<int16_t>(f.x0 + 316), static_cast<int16_t>(f.y0 + f.height), DrawMode::set, Ink::white);
  s.shownWidth = s.width;
  s.shownHeight = s.height;
}

// The right button held: the rectangle's bottom-right follows the cursor until the
// button comes up.
void resize(Editor& ed, SelectForm form, Frame& frame, int16_t x, int16_t y) {
  SelectionState& s = ed.scan.selection;
  const OverviewFrame& f = ed.scan.overview;
  const MouseState& m = ed.display.mouse;
  setMousePosition(ed, static_cast<int16_t>(x + s.width), static_cast<int16_t>(y + s.height));
  for (;;) {
    pollInput(ed);
    auto w = static_cast<int16_t>(std::max(m.x - x, 1));
    auto h = static_cast<int16_t>(std::max(m.y - y, 1));
    if (form == SelectForm::overview) {
      w = std::max<int16_t>(std::min<int16_t>(w, static_cast<int16_t>(overviewRight(f) - x)), 1);
      h = std::max<int16_t>(std::min<int16_t>(h, static_cast<int16_t>(overviewBottom(f) - y)), 1);
    }
    if (m.right != Button::held) {
      if (s.sizePreviewMode) {
        setMousePosition(ed, f.x0, f.y0);
        redrawSizePreview(ed, frame);
      } else {
        setMousePosition(ed, x, y);
      }
      return;
    }
    if ((w < smallestSide && h < smallestSide) || (w == s.width && h == s.height)) continue;
    frame.remove(ed);
    s.width = w;
    s.height = h;
    frame.draw(ed, x, y, w, h);
  }
}

void define(Editor& ed, int16_t x, int16_t y) {
  SelectionState& s = ed.scan.selection;
  const ScreenLayout& l = ed.display.layout;
  int16_t x1 = x, y1 = y;
  auto x2 = static_cast<int16_t>(x + s.width);
  auto y2 = static_cast<int16_t>(y + s.height);
  // A placement may begin above the overview; if raising y1 takes it past y2, the swap below
  // restores the order.
  if (s.placementMode) y1 = std::max(y1, ed.scan.overview.y0);
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  s.x1 = std::max(x1, l.drawLeft);
  s.y1 = std::max(y1, l.drawTop);
  s.x2 = std::min(x2, l.drawRight);
  s.y2 = std::min(y2, l.drawBottom);
  // Both corners belong to the area, so an unclipped rectangle of width 16 at x 100 covers 100 to
  // 116, which is 17 pixels and gives 2 whole bytes.
  s.bytes = static_cast<int16_t>((s.x2 - s.x1 + 1) / 8);
  s.rows = static_cast<int16_t>(s.y2 - s.y1 + 1);
}

}  // namespace

void xorSelectionFrame(Editor& ed, int16_t x, int16_t y, int16_t width, int16_t height) {
  const ScreenLayout& l = ed.display.layout;
  const auto right = static_cast<int16_t>(x + width);
  const auto bottom = static_cast<int16_t>(y + height);
  const int16_t cx1 = std::max(x, l.drawLeft), cx2 = std::min(right, l.drawRight);
  const int16_t cy1 = std::max(y, l.drawTop), cy2 = std::min(bottom, l.drawBottom);
  if (cx1 > cx2 || cy1 > cy2) return;
  // An edge outside the drawing area is left out, not moved to the border, so a cut-off frame
  // looks open on that side.
  if (y >= l.drawTop && y <= l.drawBottom) xorHLine(ed, cx1, y, cx2, 0xFF);
  // With zero height a second line on the same row would undo the first.
  if (bottom != y && bottom >= l.drawTop && bottom <= l.drawBottom) xorHLine(ed, cx1, bottom, cx2, 0xFF);
  // The sides skip the top and bottom rows, whose corner pixels are already inverted.
  const int16_t from = std::max(static_cast<int16_t>(y + 1), l.drawTop);
  const int16_t to = std::min(static_cast<int16_t>(bottom - 1), l.drawBottom);
  for (const int16_t column : {x, right}) {
    if (column < l.drawLeft || column > l.drawRight || (column == right && right == x)) continue;
    for (int16_t row = from; row <= to; ++row) blitXor(ed, column, row, 1, 0x80);
  }
  showReadout(ed, cx1, cy1, cx2, cy2);
}

int16_t selectArea(Editor& ed, SelectForm form) {
  SelectionState& s = ed.scan.selection;
  const ScreenLayout& l = ed.display.layout;
  const MouseState& m = ed.display.mouse;
  const int16_t savedWidth = s.width, savedHeight = s.height;
  if (form == SelectForm::plain) {
    s.width = s.height = 16;
    confineMouse(ed, l.drawLeft, static_cast<int16_t>(l.drawRight - l.drawLeft), l.drawTop,
                 static_cast<int16_t>(l.drawBottom - l.drawTop), m.x, m.y, CursorShow::keep);
  }
  if (s.sizePreviewMode) {
    s.shownWidth = s.width;
    s.shownHeight = s.height;
  }
  s.abandoned = false;
  hideMouse(ed);
  Frame frame;
  bool moved = false;
  int16_t lastX = 0, lastY = 0;
  int16_t x = 0, y = 0;
  for (;;) {
    pollInput(ed);
    x = m.x;
    y = m.y;
    if (s.sizePreviewMode) {
      x = ed.scan.overview.x0;
      y = ed.scan.overview.y0;
    }
    if (form == SelectForm::overview) clampToOverview(ed, x, y);
    if (!moved || x != lastX || y != lastY) {
      if (!s.placementMode)
        frame.draw(ed, x, y, s.width, s.height);
      else if (s.drawPlacement)
        s.drawPlacement(ed, x, y);
      lastX = x;
      lastY = y;
      moved = true;
    }
    if (m.left == Button::released) {
      define(ed, x, y);
      if (s.placementMode && ed.scan.overview.layout == OverviewLayout::left && s.fineAdjust)
        s.fineAdjust(ed);
      break;
    }
    if (m.right == Button::held) {
      if (s.restoreOnFirstRightPress) {
        // The saved drawing area predates the frame as well as the prompt box.
        if (s.restoreSavedArea) s.restoreSavedArea(ed);
        frame.drawn = false;
        s.restoreOnFirstRightPress = false;
      }
      if (s.mayAbandon) {
        s.abandoned = true;
        beep(ed);
        // A button still held would reach the active tool as a stroke.
        while (m.left == Button::held || m.right == Button::held) pollInput(ed);
        showMouse(ed);
        return -1;
      }
      resize(ed, form, frame, x, y);
    }
  }
  while (m.left == Button::held || m.right == Button::held) pollInput(ed);
  if (!s.placementMode) frame.remove(ed);
  s.width = savedWidth;
  s.height = savedHeight;
  showMouse(ed);
  return 0;
}

}  // namespace tess
