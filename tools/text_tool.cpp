#include "tools/text_tool.h"

#include <cstddef>

#include "display/input.h"
#include "display/raster.h"
#include "files/selector.h"
#include "ui/editor.h"
#include "ui/fonts.h"
#include "ui/ink.h"
#include "ui/poll_input.h"
#include "ui/program_end.h"
#include "ui/status_line.h"

namespace tess {
namespace {

constexpr int16_t lineGap = 2;  // the underline row and an empty one

FontCell cell(const Editor& ed) { return fontCell(ed, ed.tools.currentFont); }

bool released(const MouseState& m) { return m.left == Button::released || m.right == Button::released; }

// Typed characters are exclusive-ored; a finished line is painted over them.
void drawCharacter(Editor& ed, int16_t x, int16_t y, uint16_t code, TextMode mode = TextMode::exclusiveOr) {
  const char text[2] = {static_cast<char>(code), '\0'};
  drawText(ed, x, y, text, ed.tools.currentFont, mode, mode == TextMode::paint ? drawInk(ed) : Ink::white);
}

// Inverts the underline of the cell at (x, y) while the line is being typed.
void xorUnderline(Editor& ed, int16_t x, int16_t y) {
  const FontCell c = cell(ed);
  const auto row = static_cast<int16_t>(y + c.height);
  if (c.width <= 8)
    blitXor(ed, x, row, c.width, 0xFF);
  else
    xorHLine(ed, x, row, static_cast<int16_t>(x + c.width - 1), 0xFF);
}

void paintUnderline(Editor& ed, int16_t x, int16_t y) {
  const FontCell c = cell(ed);
  const auto row = static_cast<int16_t>(y + c.height);
  const auto last = static_cast<int16_t>(x + c.width - 1);
  if (ed.app.drawColour == Ink::black) {
    if (c.width <= 8)
      blitClearWhereClear(ed, x, row, c.width, 0x00);
    else
      hLine(ed, x, row, last, 0x00);
  } else {
    if (c.width <= 8)
      blitOr(ed, x, row, c.width, 0xFF);
    else
      hLine(ed, x, row, last, 0xFF);
  }
}

// The finished line again over its exclusive-or drawing, its glyph pixels in
// drawColour; the text cursor ends after it.
void redrawLine(Editor& ed) {
  AppState& a = ed.app;
  ToolsState& t = ed.tools;
  const FontCell c = cell(ed);
  a.anchorX = a.feedbackX;
  a.anchorY = a.feedbackY;
  // Only while the text icon is the chosen one; otherwise the line is exclusive-ored
  // once more.
  const TextMode mode = t.textToolChosen ? TextMode::paint : TextMode::exclusiveOr;
  for (int16_t i = 0; i < t.textLineCount; ++i) {
    drawCharacter(ed, a.anchorX, a.anchorY, t.TextLine[static_cast<size_t>(i)], mode);
    if (t.underlineOn) paintUnderline(ed, a.anchorX, a.anchorY);
    a.anchorX = static_cast<int16_t>(a.anchorX + c.width);
  }
}

void finishLine(Editor& ed) {
  if (!ed.tools.autoInvertOn) redrawLine(ed);
}

// The text cursor and the line start one line lower. false when that line would reach
// below the drawing area: both stay on the line they were on.
bool nextLine(Editor& ed) {
  AppState& a = ed.app;
  const FontCell c = cell(ed);
  const auto y = static_cast<int16_t>(a.feedbackY + c.height + lineGap);
  // y + c.height is the underline row, which must also lie in the area. With a line at row 100 and
  // a cell 16 high, y is 118 and drawBottom must be at least 134.
  if (y + c.height > ed.display.layout.drawBottom) {
    a.anchorX = a.feedbackX;
    a.anchorY = a.feedbackY;
    return false;
  }
  a.anchorX = a.feedbackX;
  a.anchorY = y;
  a.feedbackY = y;
  return true;
}

void endText(Editor& ed) {
  AppState& a = ed.app;
  a.keyboardCaptured = false;
  finishLine(ed);
  a.toolIdle = true;
  ed.tools.textLineCount = 0;
  showReadout(ed, a.feedbackX, a.feedbackY, -1, -1);
  setMousePosition(ed, a.feedbackX, a.feedbackY);
  showMouse(ed);
}

void startText(Editor& ed) {
  AppState& a = ed.app;
  ToolsState& t = ed.tools;
  const MouseState& m = ed.display.mouse;
  const ScreenLayout& l = ed.display.layout;
  const FontCell c = cell(ed);
  a.keyboardCaptured = true;
  t.textLineCount = 0;
  t.textBackspace = false;
  // The first cell must fit below and, as every later one does, to the right.
  if (m.y + c.height > l.drawBottom || m.x + c.width - 1 > l.drawRight) {
    ringBell(ed);
    return;
  }
  flushKeyboard(ed);
  a.toolIdle = false;
  hideMouse(ed);
  a.anchorX = a.feedbackX = m.x;
  a.anchorY = a.feedbackY = m.y;
}

// One key of the line being typed.
void typeKey(Editor& ed) {
  AppState& a = ed.app;
  ToolsState& t = ed.tools;
  const FontCell c = cell(ed);
  const ScreenLayout& l = ed.display.layout;
  a.keyboardCaptured = true;
  if (t.textBackspace) {
    a.anchorX = static_cast<int16_t>(a.feedbackX + t.textLineCount * c.width);
    t.textBackspace = false;
  }
  a.undoArmed = true;
  bool advance = true;

  drawLine(ed, a.anchorX, a.anchorY, a.anchorX, static_cast<int16_t>(a.anchorY + c.height),
           DrawMode::exclusiveOr, Ink::white);
  const int16_t key = waitKeyOrClick(ed);
  drawLine(ed, a.anchorX, a.anchorY, a.anchorX, static_cast<int16_t>(a.anchorY + c.height),
           DrawMode::exclusiveOr, Ink::white);

  if (key == 0) {
    endText(ed);
    return;
  }
  if (key == keyBackspace) {
    if (t.textLineCount > 0) {
      --t.textLineCount;
      t.textBackspace = true;
      a.anchorX = static_cast<int16_t>(a.feedbackX + t.textLineCount * c.width);
      drawCharacter(ed, a.anchorX, a.anchorY, t.TextLine[static_cast<size_t>(t.textLineCount)]);
      if (t.underlineOn) xorUnderline(ed, a.anchorX, a.anchorY);
    } else {
      advance = false;
    }
  } else if (key == keyReturn) {
    finishLine(ed);
    t.textLineCount = 0;
    advance = false;
    if (!nextLine(ed)) {
      ringBell(ed);
      a.keyboardCaptured = false;
      return;
    }
  } else {
    drawCharacter(ed, a.anchorX, a.anchorY, static_cast<uint16_t>(key));
    if (t.textLineCount < static_cast<int16_t>(t.TextLine.size()))
      t.TextLine[static_cast<size_t>(t.textLineCount++)] = static_cast<uint16_t>(key);
    if (t.underlineOn) xorUnderline(ed, a.anchorX, a.anchorY);
  }
  if (advance) a.anchorX = static_cast<int16_t>(a.anchorX + c.width);
  showReadout(ed, a.anchorX, a.anchorY, -1, -1);

  if (a.anchorX + c.width >= l.drawRight - 1) {
    finishLine(ed);
    t.textLineCount = 0;
    ringBell(ed);
    if (!nextLine(ed)) {
      a.keyboardCaptured = false;
      return;
    }
  }
  if (released(ed.display.mouse)) endText(ed);
}

}  // namespace

int16_t waitKeyOrClick(Editor& ed) {
  const MouseState& m = ed.display.mouse;
  for (;;) {
    pollInput(ed);
    // The release is tested before the key, so a click wins over a waiting key.
    if (released(m)) return 0;
    if (readKey(ed) != 1) continue;
    const int16_t key = lastKey(ed);
    if (key == keyBackspace || key == keyReturn || (key >= 32 && key <= 126)) return key;
    ringBell(ed);
  }
}

void textTrack(Editor& ed) {
  const AppState& a = ed.app;
  const MouseState& m = ed.display.mouse;
  if (!a.toolIdle) {
    typeKey(ed);
    return;
  }
  showReadout(ed, m.x, m.y, -1, -1);
  if (m.left == Button::released) startText(ed);
}

}  // namespace tess
