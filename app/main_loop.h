#pragma once
#include <cstdint>

namespace tess {

struct Editor;

// Process exit status of the editor's own exits.
enum : int { exitNormal = 0, exitStartupFailed = 1 };

// One poll: unless keyboardCaptured is 1 a waiting key is read without waiting, and
// Ctrl-X ends the program at once (other keys are dropped); then the mouse is read
// into MouseState. Every polling loop of the program goes through here.
void pollInput(Editor& ed);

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

// The video mode of the start restored, WorkMemory released, the keyboard flushed.
void shutdownDisplay(Editor& ed);
// shutdownDisplay, the start drive selected again, and DOS 4Ch with the code.
[[noreturn]] void endProgram(Editor& ed, int code);
// DOS 4Ch: unwinds as pc::ProgramExit.
[[noreturn]] void exitToDos(Editor& ed, int code);

// The "empty procedure" leaveHandler of the pen and the spray.
void emptyLeave(Editor& ed, int16_t anchorX, int16_t anchorY, int16_t feedbackX, int16_t feedbackY, int16_t,
                int16_t);

}  // namespace tess
