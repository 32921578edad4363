#pragma once
#include <cstdint>

namespace tess {

struct Editor;

// The cursor is outside the drawing area: the active tool removes its feedback, is
// made idle and the cursor is shown.
void leaveDrawingArea(Editor& ed);
// The cursor is in the drawing area: the tool's cursor shape and prompt, then its
// trackHandler.
void runActiveTool(Editor& ed);

// The logo box click: swaps the drawing area between the page and the newer screen
// state, or for the move-view tool the view origin with viewBookmark.
void undoToggle(Editor& ed);
// The readout box click: the status line on or off, the drawing area resized.
void toggleStatusLine(Editor& ed);
// The drawing area's bottom for the status line state.
void setDrawingAreaBottom(Editor& ed);

// One pass of the main loop, and the loop until the running flag drops.
void mainLoopPass(Editor& ed);
void runMainLoop(Editor& ed);

}  // namespace tess
