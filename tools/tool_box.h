#pragma once
#include <cstdint>

namespace tess {

struct Editor;

// The tool box of the box tools (Eraser, Rectangle, the area editor, the transforms):
// an exclusive-or outline of toolBoxWidth x toolBoxHeight whose top-left corner is
// anchorX, anchorY and follows the cursor; the right button held resizes it through
// resizeToolBox; toolBoxLeave takes it off when the cursor leaves
// the drawing area. The mouse cursor stays hidden while a box tool owns the area.

// Inverts the outline of the box with its top-left corner at (x, y), clipped to the
// drawing area, and shows its clipped corners in the readout. The four corners are
// inverted twice and keep their pixels; a second call with the same box removes it.
void xorToolBox(Editor& ed, int16_t x, int16_t y);

enum class BoxShape : int16_t { free = 0, square = 1 };
constexpr int16_t noSizeLimit = -1;

// Modal resizing with the anchor as the fixed top-left corner, until the right button
// is released; the cursor then goes back to the anchor. A new size is taken only when
// one side reaches 4 pixels or more. Square boxes stay inside the drawing area; free
// boxes are cut to maxWidth x maxHeight unless maxWidth is noSizeLimit.
void resizeToolBox(Editor& ed, BoxShape shape, int16_t maxWidth, int16_t maxHeight);

// The leaveHandler of the tools that move a tool box.
void toolBoxLeave(Editor& ed, int16_t anchorX, int16_t anchorY, int16_t feedbackX, int16_t feedbackY, int16_t,
                  int16_t);
// The trackHandler of the Eraser and the Rectangle.
void boxStampTrack(Editor& ed);

}  // namespace tess
