#pragma once
#include <functional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "support/editor_run.h"
#include "app/main_loop.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/mouse.h"

namespace tess::testing {

// Input for the main loop and the modal loops under it, one step per mouse poll: the
// mouse position and buttons, and a key put into the type-ahead buffer at that poll.
// A program that polls past the last step fails the test.
class InputSteps {
 public:
  static constexpr uint8_t left = pc::mouse::leftButton;
  static constexpr uint8_t right = pc::mouse::rightButton;

  InputSteps& move(int x, int y) { return add(x, y, 0); }
  InputSteps& hold(int x, int y, uint8_t buttons = left) { return add(x, y, buttons); }
  InputSteps& click(int x, int y, uint8_t button = left) {
    return add(x, y, 0).add(x, y, button).add(x, y, 0);
  }
  // Keys at the last mouse position, each followed by a poll without one, so that a
  // loop that polls once a pass before it waits for a key takes them at the pace they
  // come; \r is Return, \b Backspace.
  InputSteps& type(std::string_view text) {
    for (const char c : text) key(static_cast<uint8_t>(c)).wait(1);
    return *this;
  }
  InputSteps& key(uint8_t ascii, uint8_t scanCode = 0) {
    add(lastX_, lastY_, 0);
    steps_.back().ascii = ascii;
    steps_.back().scanCode = scanCode != 0 ? scanCode : defaultScan(ascii);
    steps_.back().hasKey = true;
    return *this;
  }
  // Runs at the poll of the step added last, after its input is given.
  InputSteps& then(std::function<void()> action) {
    steps_.back().action = std::move(action);
    return *this;
  }
  InputSteps& wait(int polls) {
    for (int i = 0; i < polls; ++i) add(lastX_, lastY_, 0);
    return *this;
  }

  // Main-loop passes until every step has been taken.
  void run(EditorRun& r) {
    r.host.onPoll = [this](pc::Machine& m) {
      if (next_ >= steps_.size()) throw std::runtime_error("the program polled past the end of the input");
      const Step& s = steps_[next_++];
      m.mouse().hostMoveTo(s.x, s.y);
      m.mouse().hostButtons(s.buttons);
      if (s.hasKey) m.keyboard().push(s.ascii, s.scanCode);
      if (s.action) s.action();
    };
    struct Detach {
      EditorRun& r;
      ~Detach() { r.host.onPoll = nullptr; }
    } detach{r};
    while (next_ < steps_.size()) mainLoopPass(*r.ed);
  }

 private:
  struct Step {
    int x = 0, y = 0;
    uint8_t buttons = 0;
    bool hasKey = false;
    uint8_t ascii = 0, scanCode = 0;
    std::function<void()> action;
  };
  static uint8_t defaultScan(uint8_t ascii) {
    if (ascii == '\b') return 0x0E;
    if (ascii == '\r') return 0x1C;
    return 0x39;
  }
  InputSteps& add(int x, int y, uint8_t buttons) {
    steps_.push_back({x, y, buttons});
    lastX_ = x;
    lastY_ = y;
    return *this;
  }
  std::vector<Step> steps_;
  size_t next_ = 0;
  int lastX_ = 0, lastY_ = 0;
};

}  // namespace tess::testing
