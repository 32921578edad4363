#pragma once
#include <cstdint>

namespace tess {

struct Editor;

// Everything of the main screen except the page: the icon bar with its icons, the
// logo and readout boxes, the patterned strips and frames around the drawing area and
// the position indicators. Icon 10 is highlighted afterwards.
void drawMainScreen(Editor& ed);

}  // namespace tess
