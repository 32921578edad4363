#pragma once
#include <cstdint>

#include "ui/state.h"

namespace tess {

struct Editor;

// The colour a right-button stroke uses: 0 for 1, 1 for anything else.
constexpr Ink otherColour(Ink colour) { return colour == Ink::black ? Ink::white : Ink::black; }

// Makes a pair the active tool with its prompt and cursor shape. The tool starts idle
// (no operation in progress), whatever the previous tool left behind.
void installTool(Editor& ed, ToolHandler handler, int16_t prompt, int16_t cursorShape);
// The pen: penTrack with the empty leaveHandler, prompt 27, cursor 2.
void installPen(Editor& ed);

// Tools-menu item bits.
enum : uint16_t {
  toolPen = 1,
  toolEraser = 2,
  toolLine = 4,
  toolRectangle = 8,
  toolSpray = 16,
  toolCircle = 32,
  toolFill = 64,
};
// The tool of a Tools-menu selection (one item bit; anything else is the pen), with
// what the table sets besides; activeToolItem becomes the chosen bit.
void chooseDrawingTool(Editor& ed, uint16_t item);

// The width half of the width/colour icon: 1 to 7, then 1 again.
void advanceLineWidth(Editor& ed);
// The colour half: black and white change places; drawColour follows.
void toggleColour(Editor& ed);

// A left click on icon 11 at row y: rows 0 to 16 the next width, 17 and below the
// other colour (the pattern sample follows the colour).
void clickWidthColour(Editor& ed, int16_t y);

// The "empty procedure" leaveHandler of the pen and the spray.
void emptyLeave(Editor& ed, int16_t anchorX, int16_t anchorY, int16_t feedbackX, int16_t feedbackY, int16_t,
                int16_t);

}  // namespace tess
