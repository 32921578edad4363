#include "display/input.h"

#include "display/cursor_shapes.h"
#include "display/display.h"
#include "display/near_data.h"
#include "pc/mouse.h"

namespace tess {
namespace {

constexpr uint8_t dosInterrupt = 0x21;
constexpr uint8_t dosDirectConsole = 0x06;
constexpr uint8_t dosFlushAndRead = 0x0C;
constexpr uint8_t directConsoleInput = 0xFF;  // DL FFh: read, not write
constexpr int16_t ctrlZ = 26;

// Parameters left out go in as 0, and the answer comes back by value, so a wrapper can pick the
// one register it needs.
MouseCells call(Display& ed, uint16_t function, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
  MouseCells cells{function, bx, cx, dx};
  callMouse(ed, cells);
  return cells;
}

}  // namespace

void callMouse(Display& ed, MouseCells& cells) {
  pc::Registers r;
  r.ax = cells.ax;
  r.bx = cells.bx;
  r.cx = cells.cx;
  r.dx = cells.dx;
  // Function 9 takes its masks at ES:DX; the editor keeps them in its data segment.
  r.es = nearData::segment;
  ed.pc.interrupt(pc::mouse::interruptVector, r);
  cells = {r.ax, r.bx, r.cx, r.dx};
}

uint16_t resetMouse(Display& ed) { return call(ed, pc::mouse::resetFunction).ax; }
void showMouse(Display& ed) { call(ed, pc::mouse::showFunction); }
void hideMouse(Display& ed) { call(ed, pc::mouse::hideFunction); }

void setMousePosition(Display& ed, int16_t x, int16_t y) {
  call(ed, pc::mouse::moveFunction, 0, static_cast<uint16_t>(x), static_cast<uint16_t>(y));
}

MouseMotion readMouseMotion(Display& ed) {
  const MouseCells c = call(ed, pc::mouse::motionFunction);
  // The counts are signed: FFFFh becomes -1.
  return {static_cast<int16_t>(c.cx), static_cast<int16_t>(c.dx)};
}

void setMouseRatio(Display& ed, int16_t horizontal, int16_t vertical) {
  call(ed, pc::mouse::ratioFunction, 0, static_cast<uint16_t>(horizontal), static_cast<uint16_t>(vertical));
}

Button nextButtonState(Button state, bool down) {
  if (state == Button::released) state = Button::up;
  if (down) return Button::held;
  return state == Button::held ? Button::released : state;
}

// Each call moves both state machines on, so a release must be looked at before the next poll
// replaces it.
void pollMouse(Display& ed) {
  const MouseCells c = call(ed, pc::mouse::readFunction);
  MouseState& m = ed.display.mouse;
  m.left = nextButtonState(m.left, (c.bx & pc::mouse::leftButton) != 0);
  m.right = nextButtonState(m.right, (c.bx & pc::mouse::rightButton) != 0);
  m.x = static_cast<int16_t>(c.cx);
  m.y = static_cast<int16_t>(c.dx);
}

void setCursorShape(Display& ed, int16_t shape) {
  const CursorShape* s = cursorShape(shape);
  if (!s) return;
  auto& mem = ed.pc.memory();
  for (int i = 0; i < 16; ++i) {
    // The screen mask fills the first 32 bytes and the cursor mask the next 32: row 15 goes to
    // 011Eh and 013Eh.
    mem.write16(nearData::segment, static_cast<uint16_t>(nearData::cursorMasks + 2 * i), s->screenMask[i]);
    mem.write16(nearData::segment, static_cast<uint16_t>(nearData::cursorMasks + 32 + 2 * i), s->cursorMask[i]);
  }
  // The masks must be in memory by now, as the driver gets only their address: the offset in DX
  // here, the segment in ES from callMouse.
  call(ed, pc::mouse::graphicsCursorFunction, static_cast<uint16_t>(s->hotX), static_cast<uint16_t>(s->hotY),
       nearData::cursorMasks);
  showMouse(ed);
}

void initMouse(Display& ed) {
  // The reset comes first because it puts the driver's own shape and position back. The layout's
  // maxX and maxY must already be set for the centring below.
  resetMouse(ed);
  setCursorShape(ed, arrowCursor);
  setMousePosition(ed, static_cast<int16_t>(ed.display.layout.maxX / 2),
                   static_cast<int16_t>(ed.display.layout.maxY / 2));
}

void confineMouse(Display& ed, int16_t xmin, int16_t width, int16_t ymin, int16_t height, int16_t px,
                  int16_t py, CursorShow show) {
  // Both limits are inclusive: xmin 20 with width 100 allows 20 to 120, which is 101 positions.
  call(ed, pc::mouse::horizontalLimitsFunction, 0, static_cast<uint16_t>(xmin),
       static_cast<uint16_t>(xmin + width));
  call(ed, pc::mouse::verticalLimitsFunction, 0, static_cast<uint16_t>(ymin),
       static_cast<uint16_t>(ymin + height));
  setMousePosition(ed, px, py);
  if (show == CursorShow::show) showMouse(ed);
}

int16_t readKey(Display& ed) {
  pc::Registers r;
  r.setAh(dosDirectConsole);
  r.setDl(directConsoleInput);
  ed.pc.interrupt(dosInterrupt, r);
  // The zero flag means that no key was waiting; lastKey then keeps the earlier key.
  if (r.zero()) return 0;
  int16_t code = r.al();
  if (code == 0) {
    // An extended key: the second read gives its scan code.
    pc::Registers second;
    second.setAh(dosDirectConsole);
    second.setDl(directConsoleInput);
    ed.pc.interrupt(dosInterrupt, second);
    // Cursor up arrives as 0 and then 72 and is stored as -72, keyUp. When no second byte follows,
    // 0 is stored and the call still returns 1.
    code = static_cast<int16_t>(second.zero() ? 0 : -static_cast<int16_t>(second.al()));
  }
  ed.display.lastKey = code;
  return 1;
}

int16_t lastKey(const Display& ed) { return ed.display.lastKey == ctrlZ ? int16_t{keyCtrlZ} : ed.display.lastKey; }

void flushKeyboard(Display& ed) {
  pc::Registers r;
  r.setAh(dosFlushAndRead);
  r.setAl(dosDirectConsole);
  r.setDl(directConsoleInput);
  // A key taken by this call is not stored, so lastKey is unaffected.
  ed.pc.interrupt(dosInterrupt, r);
}

}  // namespace tess
