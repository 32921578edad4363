#include "pc/mouse.h"

#include "pc/machine.h"

namespace pc {

struct MouseDriver::State {
  bool installed = false;
  CursorImage cursor{};
};

MouseDriver::MouseDriver(Machine&, bool installed) : state_(std::make_unique<State>()) {
  state_->installed = installed;
}
MouseDriver::~MouseDriver() = default;
bool MouseDriver::installed() const { return state_->installed; }
void MouseDriver::hostMotion(int, int) {}
void MouseDriver::hostMoveTo(int, int) {}
void MouseDriver::hostButtons(uint8_t) {}
int MouseDriver::x() const { return 0; }
int MouseDriver::y() const { return 0; }
bool MouseDriver::cursorVisible() const { return false; }
const CursorImage& MouseDriver::cursor() const { return state_->cursor; }
int MouseDriver::mickeysPerEightX() const { return 8; }
int MouseDriver::mickeysPerEightY() const { return 16; }

}  // namespace pc
