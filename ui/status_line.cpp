#include "ui/status_line.h"

#include <cstdio>

#include "display/input.h"
#include "display/raster.h"
#include "display/viewport.h"
#include "ui/editor.h"
#include "ui/fonts.h"
#include "ui/messages.h"
#include "ui/poll_input.h"

namespace tess {
namespace {

// The pause after the bell: the original's busy count of 28672 steps, as time.
constexpr uint64_t beepPauseUs = 30'000;

}  // namespace

void showStatusMessage(Editor& ed, int16_t index) {
  // An index outside 0 to 70 is ignored, which leaves the current text on the line.
  if (index < 0 || index >= statusMessageCount) return;
  showStatusText(ed, StatusMessage[static_cast<size_t>(index)]);
}

void showStatusText(Editor& ed, const char* text) {
  if (!ed.app.statusLineShown) return;
  if (text == ed.app.status.lastText) return;
  ed.app.status.lastText = text;
  drawStatusLine(ed, 1);
  const ScreenLayout& l = ed.display.layout;
  drawText(ed, static_cast<int16_t>(l.drawLeft + 8), static_cast<int16_t>(l.drawBottom + 4), text, font8x8,
           TextMode::opaque, Ink::white);
  ed.pc.trace("status", text);
}

void drawStatusLine(Editor& ed, int16_t on) {
  const ScreenLayout& l = ed.display.layout;
  if (on == 1) {
    // The interface's own frames are always white.
    drawBox(ed, boxBlackFramed, l.drawLeft, static_cast<int16_t>(l.drawBottom + 1),
            static_cast<int16_t>(l.maxX - 8), static_cast<int16_t>(l.maxY - 4), 0, BoxInk{});
  } else {
    // The drawing area has grown over the former status line.
    showViewport(ed);
  }
}

const char* formatNumber4(Editor& ed, int16_t value) {
  char* out = ed.app.status.number;
  if (value < 0) {
    // -1 means "no value"; other negative values have no meaning here either.
    std::snprintf(out, sizeof ed.app.status.number, "    ");
  } else {
    // The cap keeps the result at four characters plus the terminator, which fills the five-byte
    // buffer: 42 gives two blanks and 42, and 12345 gives 9999.
    std::snprintf(out, sizeof ed.app.status.number, "%4d", value > 9999 ? 9999 : value);
  }
  return out;
}

void showReadout(Editor& ed, int16_t a, int16_t b, int16_t c, int16_t d) {
  const int16_t left = ed.display.layout.readoutLeft;
  int16_t* drawn = ed.app.status.readout;
  auto field = [&](int index, int16_t value, int16_t x, int16_t y) {
    if (value == drawn[index]) return;
    drawn[index] = value;
    drawText(ed, x, y, formatNumber4(ed, value), font6x8, TextMode::opaque, Ink::white);
  };
  if (a != -2) {
    field(0, a, static_cast<int16_t>(left + 2), 6);
    field(1, b, static_cast<int16_t>(left + 30), 6);
  }
  if (c != -2) {
    field(2, c, static_cast<int16_t>(left + 2), 20);
    field(3, d, static_cast<int16_t>(left + 30), 20);
  }
}

void beep(Editor& ed) {
  pc::Registers r;
  r.setAh(0x06);
  r.setDl(7);
  ed.pc.interrupt(0x21, r);
  pc::Registers wait;
  wait.setAh(0x86);  // wait CX:DX microseconds
  // The wait is split into high and low words: 30000 microseconds gives CX 0 and DX 30000, a pause
  // of 30 milliseconds.
  wait.cx = static_cast<uint16_t>(beepPauseUs >> 16);
  wait.dx = static_cast<uint16_t>(beepPauseUs);
  ed.pc.interrupt(0x15, wait);
}

void waitForClick(Editor& ed) {
  if (!ed.app.statusLineShown) return;
  MouseState& m = ed.display.mouse;
  m.left = Button::up;
  m.right = Button::up;
  while (m.left == Button::up && m.right == Button::up) pollInput(ed);
}

void reportError(Editor& ed, int16_t message) {
  // The message goes up before the wait so it can be read meanwhile. With the status line hidden,
  // the text and the wait are both skipped and the bell alone remains. Repeating the same message
  // skips the redraw but still sounds the bell and waits.
  showStatusMessage(ed, message);
  beep(ed);
  waitForClick(ed);
}

}  // namespace tess
