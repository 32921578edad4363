#pragma once
#include <stdexcept>
#include <vector>

#include "pc/machine.h"
#include "pc/mouse.h"
#include "support/editor_run.h"

namespace tess::testing {

// Mouse input for a modal loop: one step per poll, in order. A loop that polls past
// the last step fails the test instead of waiting for ever.
class PollScript {
 public:
  struct Step {
    int x, y;
    uint8_t buttons;
  };

  PollScript& move(int x, int y) { return add(x, y, 0); }
  PollScript& hold(int x, int y, uint8_t buttons) { return add(x, y, buttons); }
  // Move, press, release.
  PollScript& click(int x, int y, uint8_t button = pc::mouse::leftButton) {
    return add(x, y, 0).add(x, y, button).add(x, y, 0);
  }
  // Press at the first point, move there in one poll per step, release.
  PollScript& drag(int x1, int y1, int x2, int y2, int steps = 1, uint8_t button = pc::mouse::leftButton) {
    add(x1, y1, 0).add(x1, y1, button);
    for (int s = 1; s <= steps; ++s) add(x1 + (x2 - x1) * s / steps, y1 + (y2 - y1) * s / steps, button);
    return add(x2, y2, 0);
  }

  void install(EditorRun& run) {
    run.host.onPoll = [this](pc::Machine& m) {
      if (next_ >= steps_.size()) throw std::runtime_error("the program polled past the end of the input");
      const Step s = steps_[next_++];
      m.mouse().hostMoveTo(s.x, s.y);
      m.mouse().hostButtons(s.buttons);
    };
  }
  bool done() const { return next_ == steps_.size(); }

 private:
  PollScript& add(int x, int y, uint8_t buttons) {
    steps_.push_back({x, y, buttons});
    return *this;
  }
  std::vector<Step> steps_;
  size_t next_ = 0;
};

}  // namespace tess::testing
