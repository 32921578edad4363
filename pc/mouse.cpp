#include "pc/mouse.h"

#include <algorithm>
#include <utility>

#include "pc/bios_data.h"
#include "pc/dos.h"
#include "pc/layout.h"
#include "pc/machine.h"
#include "pc/video.h"

namespace pc {

namespace {

// The driver's own arrow, in place until the program sets a cursor.
constexpr CursorImage defaultArrow = {
    {0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF, 0x00FF, 0x007F,  //
     0x003F, 0x001F, 0x01FF, 0x10FF, 0x30FF, 0xF87F, 0xF87F, 0xFC3F},
    {0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00,  //
     0x7F80, 0x7C00, 0x6C00, 0x4600, 0x0600, 0x0300, 0x0300, 0x0000},
    0,
    0};

struct Extent {
  int width;
  int height;
};

// The virtual screen the driver assumes for a BIOS mode. Text and low-resolution
// modes use 640 x 200 coordinates, as the Microsoft driver does; mode 6 on a Hercules
// card is its 720 x 348 graphics page (programs write 6 into 0040:0049 for it).
Extent extentForMode(uint8_t mode, AdapterKind adapter) {
  switch (mode) {
    case 0x06:
      return adapter == AdapterKind::hercules ? Extent{720, 348} : Extent{640, 200};
    case 0x0F:
    case 0x10:
      return {640, 350};
    case 0x11:
    case 0x12:
      return {640, 480};
    default:
      return {640, 200};
  }
}

}  // namespace

struct MouseDriver::State {
  Machine& machine;
  bool installed = false;
  int x = 0, y = 0;
  int minX = 0, maxX = 639, minY = 0, maxY = 199;
  uint8_t buttons = 0;
  int hideCounter = -1;
  CursorImage cursor = defaultArrow;
  int ratioX = mouse::defaultMickeysPerEightX;
  int ratioY = mouse::defaultMickeysPerEightY;
  // Mickeys not yet reported by function 11.
  int motionX = 0, motionY = 0;
  // Motion not yet turned into whole pixels, in mickeys x 8.
  int remainderX = 0, remainderY = 0;
  uint32_t programMoves = 0;
  uint16_t reading = 0;  // the read function whose poll the host serves
  uint32_t buttonReads = 0;

  explicit State(Machine& m) : machine(m) {}

  void clip() {
    x = std::clamp(x, minX, maxX);
    y = std::clamp(y, minY, maxY);
  }

  // New limits that pull the cursor in move it as function 4 would.
  void clipByProgram() {
    int oldX = x, oldY = y;
    clip();
    if (x != oldX || y != oldY) ++programMoves;
  }

  void reset() {
    Extent e = extentForMode(machine.memory().read8(layout::biosDataSegment, bda::videoMode),
                             machine.video().kind());
    minX = 0;
    maxX = e.width - 1;
    minY = 0;
    maxY = e.height - 1;
    x = e.width / 2;
    y = e.height / 2;
    hideCounter = -1;
    cursor = defaultArrow;
    ratioX = mouse::defaultMickeysPerEightX;
    ratioY = mouse::defaultMickeysPerEightY;
    motionX = motionY = 0;
    remainderX = remainderY = 0;
  }

  void pollHost(uint16_t function) {
    struct Reading {
      uint16_t& now;
      ~Reading() { now = 0; }
    } scope{reading};
    reading = function;
    machine.dos().settle();
    machine.host().mousePolled(machine);
  }

  // The motion counters are 16-bit in the driver and wrap as it did.
  static int wrap16(int v) { return static_cast<int16_t>(static_cast<uint16_t>(v)); }

  // Moves by a number of pixels along one axis and returns the mickeys that took.
  static int mickeysFor(int pixels, int ratio) {
    if (pixels == 0) return 0;
    int m = pixels * ratio / 8;
    if (m == 0) m = pixels > 0 ? 1 : -1;
    return m;
  }
};

MouseDriver::MouseDriver(Machine& machine, bool installed) : state_(std::make_unique<State>(machine)) {
  state_->installed = installed;
  machine.installService(mouse::interruptVector, [this](Registers& regs) { service(regs); });
}

MouseDriver::~MouseDriver() = default;

bool MouseDriver::installed() const { return state_->installed; }

void MouseDriver::service(Registers& regs) {
  State& s = *state_;
  // Without a driver the vector holds an IRET: nothing answers and AX stays as passed,
  // which for function 0 reads as "not installed".
  if (!s.installed) {
    if (regs.ax == mouse::resetFunction) regs.ax = 0;
    return;
  }
  switch (regs.ax) {
    case mouse::resetFunction:
      s.reset();
      regs.ax = mouse::installedStatus;
      regs.bx = mouse::buttonCount;
      break;
    case mouse::showFunction:
      if (s.hideCounter < 0) ++s.hideCounter;
      break;
    case mouse::hideFunction:
      --s.hideCounter;
      break;
    case mouse::readFunction:
      s.pollHost(mouse::readFunction);
      regs.bx = s.buttons;
      regs.cx = static_cast<uint16_t>(s.x);
      regs.dx = static_cast<uint16_t>(s.y);
      ++s.buttonReads;
      break;
    case mouse::moveFunction:
      s.x = static_cast<int16_t>(regs.cx);
      s.y = static_cast<int16_t>(regs.dx);
      s.clip();
      s.remainderX = s.remainderY = 0;
      ++s.programMoves;
      break;
    case mouse::horizontalLimitsFunction: {
      int lo = static_cast<int16_t>(regs.cx), hi = static_cast<int16_t>(regs.dx);
      if (lo > hi) std::swap(lo, hi);
      s.minX = lo;
      s.maxX = hi;
      s.clipByProgram();
      break;
    }
    case mouse::verticalLimitsFunction: {
      int lo = static_cast<int16_t>(regs.cx), hi = static_cast<int16_t>(regs.dx);
      if (lo > hi) std::swap(lo, hi);
      s.minY = lo;
      s.maxY = hi;
      s.clipByProgram();
      break;
    }
    case mouse::graphicsCursorFunction: {
      const Memory& mem = s.machine.memory();
      for (int i = 0; i < 16; ++i) {
        s.cursor.screenMask[i] = mem.read16(regs.es, static_cast<uint16_t>(regs.dx + 2 * i));
        s.cursor.cursorMask[i] = mem.read16(regs.es, static_cast<uint16_t>(regs.dx + 32 + 2 * i));
      }
      s.cursor.hotX = static_cast<int16_t>(regs.bx);
      s.cursor.hotY = static_cast<int16_t>(regs.cx);
      break;
    }
    case mouse::motionFunction:
      s.pollHost(mouse::motionFunction);
      regs.cx = static_cast<uint16_t>(s.motionX);
      regs.dx = static_cast<uint16_t>(s.motionY);
      s.motionX = s.motionY = 0;
      break;
    case mouse::ratioFunction: {
      // A ratio of 0 would stop the cursor for good (and divide by zero); the value
      // is kept as it was, as for the other out-of-range values.
      int rx = static_cast<int16_t>(regs.cx), ry = static_cast<int16_t>(regs.dx);
      if (rx > 0) s.ratioX = rx;
      if (ry > 0) s.ratioY = ry;
      s.remainderX = s.remainderY = 0;
      break;
    }
    default:
      break;
  }
}

void MouseDriver::hostMotion(int mickeysX, int mickeysY) {
  State& s = *state_;
  s.motionX = State::wrap16(s.motionX + mickeysX);
  s.motionY = State::wrap16(s.motionY + mickeysY);
  s.remainderX += mickeysX * 8;
  s.remainderY += mickeysY * 8;
  int dx = s.remainderX / s.ratioX;
  int dy = s.remainderY / s.ratioY;
  s.remainderX -= dx * s.ratioX;
  s.remainderY -= dy * s.ratioY;
  s.x += dx;
  s.y += dy;
  s.clip();
}

void MouseDriver::hostMoveTo(int x, int y) {
  State& s = *state_;
  int oldX = s.x, oldY = s.y;
  s.x = x;
  s.y = y;
  s.clip();
  // An absolute move still shows as motion, as a real mouse moved there would.
  s.motionX = State::wrap16(s.motionX + State::mickeysFor(s.x - oldX, s.ratioX));
  s.motionY = State::wrap16(s.motionY + State::mickeysFor(s.y - oldY, s.ratioY));
  s.remainderX = s.remainderY = 0;
}

void MouseDriver::hostButtons(uint8_t buttons) {
  state_->buttons = buttons & (mouse::leftButton | mouse::rightButton);
}

int MouseDriver::x() const { return state_->x; }
int MouseDriver::y() const { return state_->y; }
uint8_t MouseDriver::buttons() const { return state_->buttons; }
bool MouseDriver::cursorVisible() const { return state_->installed && state_->hideCounter >= 0; }
int MouseDriver::hideCounter() const { return state_->hideCounter; }
const CursorImage& MouseDriver::cursor() const { return state_->cursor; }
int MouseDriver::minX() const { return state_->minX; }
int MouseDriver::maxX() const { return state_->maxX; }
int MouseDriver::minY() const { return state_->minY; }
int MouseDriver::maxY() const { return state_->maxY; }
int MouseDriver::mickeysPerEightX() const { return state_->ratioX; }
int MouseDriver::mickeysPerEightY() const { return state_->ratioY; }
uint32_t MouseDriver::programMoveCount() const { return state_->programMoves; }
uint16_t MouseDriver::readInProgress() const { return state_->reading; }
uint32_t MouseDriver::buttonReadCount() const { return state_->buttonReads; }

}  // namespace pc
