#pragma once
#include <cstdint>

#include "display/raster.h"

namespace tess {

struct Editor;

// Screen list item bits.
enum : uint16_t {
  screenClearScreen = 1,
  screenClearSubScreen = 2,
  screenClearImage = 4,
  screenInvertScreen = 8,
  screenInvertSubScreen = 16,
  screenInvertImage = 32,
  screenViewAll = 64,
};

enum class AreaMode : uint8_t { clear = 0, invert = 1 };

// A rectangle of the drawing area chosen with the rubber band, made white or inverted,
// both corner rows and columns included.
void eraseOrInvertArea(Editor& ed, AreaMode mode);

// Rows y1 and y2 from x1 to x2 with the byte-aligned pattern, then columns x1 and x2
// from y1 to y2 with drawLine in the given mode.
void drawFrameLines(Editor& ed, int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t pattern,
                    DrawMode mode);

// The Screen list's selection, called with the drawing area copied into the
// UndoBuffer and the cursor hidden.
void runScreenCommand(Editor& ed, uint16_t selection);

}  // namespace tess
