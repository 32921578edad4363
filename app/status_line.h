#pragma once
#include <cstdint>

namespace tess {

struct Editor;

// The status line at the bottom of the screen and the readout box.
void showStatusMessage(Editor& ed, int16_t index);
void showStatusText(Editor& ed, const char* text);
void drawStatusLine(Editor& ed, int16_t on);
void showReadout(Editor& ed, int16_t a, int16_t b, int16_t c, int16_t d);
void beep(Editor& ed);
void waitForClick(Editor& ed);

}  // namespace tess
