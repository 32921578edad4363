#pragma once
#include <cstdint>

namespace tess {

struct Display;

// Bytes between row starts in the UndoBuffer.
constexpr uint16_t undoRowPitch = 128;

// The drawing area's screen pixels into the UndoBuffer. Whoever fills the buffer with
// the drawing area for a later redo must do it through here: restoreUndo refuses a
// buffer that was written by anything else since (menus and dialogs borrow it).
void saveUndo(Display& ed);

// The UndoBuffer back onto the drawing area: 1 when done, 0 when the buffer no longer
// holds what saveUndo left there. Rows the last saveUndo did not cover (the area has
// grown since) stay as they are; so do rows below a smaller area.
int16_t restoreUndo(Display& ed);

}  // namespace tess
