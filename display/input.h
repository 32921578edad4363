#pragma once
#include <cstdint>

#include "display/state.h"

namespace tess {

struct Display;

// One call of the mouse driver (int 33h): the function number and three parameters
// go in, the driver's AX, BX, CX and DX come back in the same cells.
struct MouseCells {
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
};
void callMouse(Display& ed, MouseCells& cells);

// Thin wrappers over single driver functions.
uint16_t resetMouse(Display& ed);  // function 0: FFFFh when a driver is installed
void showMouse(Display& ed);       // function 1
void hideMouse(Display& ed);       // function 2
void setMousePosition(Display& ed, int16_t x, int16_t y);  // function 4
// Function 11: the movement since the previous call.
struct MouseMotion {
  int16_t dx = 0, dy = 0;
};
MouseMotion readMouseMotion(Display& ed);
void setMouseRatio(Display& ed, int16_t horizontal, int16_t vertical);  // function 15

// One poll's step for one button: a release shows for exactly one poll.
Button nextButtonState(Button state, bool down);

// Function 3, the button state machine for both buttons, then x and y into
// MouseState. The mouse half of pollInput.
void pollMouse(Display& ed);

// Function 9 with shape n's masks and hot spot, then function 1. Numbers without a
// shape (3, and anything outside 1 to 10) leave the cursor as it was.
void setCursorShape(Display& ed, int16_t shape);

// Reset, the arrow, and the cursor to the screen centre.
void initMouse(Display& ed);

enum class CursorShow : uint8_t { keep = 0, show = 1 };
// Limits the cursor to xmin..xmin + width and ymin..ymin + height and puts it at
// (px, py).
void confineMouse(Display& ed, int16_t xmin, int16_t width, int16_t ymin, int16_t height, int16_t px,
                  int16_t py, CursorShow show);

// Key codes as lastKey reports them.
enum : int16_t {
  keyCtrlX = 24,
  keyCtrlZ = -1,  // 26 is reported as -1
  keyReturn = 13,
  keyBackspace = 8,
  keyEscape = 27,
  keyUp = -72,
  keyDown = -80,
  keyLeft = -75,
  keyRight = -77,
  keyDelete = -83,
};

// Direct console input without waiting (DOS 06h, DL FFh). 0 when no key waits;
// otherwise 1 with the key stored (an extended key as its negated second code).
int16_t readKey(Display& ed);
// The key stored by the last readKey, Ctrl-Z (26) as -1.
int16_t lastKey(const Display& ed);
// Empties the type-ahead buffer and takes one key without waiting (DOS 0Ch, AL 06h).
void flushKeyboard(Display& ed);

}  // namespace tess
