#pragma once
#include <cstdint>

namespace tess {

struct Editor;

// textTrack, the text tool: a left release in the drawing area puts
// the text cursor there (the top-left corner of the next cell; anchorX, anchorY) and
// starts a line (feedbackX, feedbackY its start). Each call then waits for one key or
// a button release: characters are drawn exclusive-or and optionally underlined,
// Backspace takes back the last character of the line, Return and the right edge
// start the next line cellHeight + 2 rows lower, and a release ends the text. A
// finished line is painted in drawColour unless Auto Invert is on.

// The key codes the text takes (Backspace, Return, 32 to 126), or 0 when a mouse
// button was released. Every other key, Ctrl-X too, rings the bell and is dropped: the
// keyboard belongs to the text, and a habitual Ctrl-X must not throw the page away.
int16_t waitKeyOrClick(Editor& ed);

// The text tool's trackHandler.
void textTrack(Editor& ed);

}  // namespace tess
