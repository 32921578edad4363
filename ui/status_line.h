#pragma once
#include <cstdint>

namespace tess {

struct Editor;

// What the status line and the readout box drew last.
struct StatusLineState {
  // The text shown last, by identity (its address), not by its characters.
  const char* lastText = nullptr;
  // The value drawn last in each readout field: upper a, b, lower c, d.
  int16_t readout[4] = {0, 0, 0, 0};
  // formatNumber4's result, overwritten by the next call.
  char number[5] = {};
};

// The status line at the bottom of the screen and the readout box.
void showStatusMessage(Editor& ed, int16_t index);
void showStatusText(Editor& ed, const char* text);
// on 1: the black status box with its white frame; on 0: the viewport over it.
void drawStatusLine(Editor& ed, int16_t on);
// A value of -2 in a or c leaves that pair unchanged.
void showReadout(Editor& ed, int16_t a, int16_t b, int16_t c, int16_t d);
// -1: four blanks; 0 to 9999: right-aligned digits. Lives in ed.app.status.number.
const char* formatNumber4(Editor& ed, int16_t value);
// DOS console output of the bell, then a short pause.
void beep(Editor& ed);
// With the status line shown: clears both button states and polls until a button is
// down. Returns at once while the status line is hidden.
void waitForClick(Editor& ed);
// The error report every Part makes: the message, the bell, the wait for a click.
void reportError(Editor& ed, int16_t message);

}  // namespace tess
