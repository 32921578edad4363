#pragma once
#include <cstdint>

namespace tess {

struct Editor;

// Everything of the main screen except the page: the icon bar, the logo and readout
// boxes and the frames around the drawing area.
void drawMainScreen(Editor& ed);
// The two position indicators, from the Viewport origin.
void drawScrollIndicators(Editor& ed);

}  // namespace tess
