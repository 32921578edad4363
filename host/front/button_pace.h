#pragma once
#include <cstdint>

#include "pc/mouse.h"

namespace host {

// Paces a hand on the mouse: after a change of the buttons, the next input waits
// until the program has read the buttons (driver function 3). A read of the motion
// counters shows no buttons, so a press given at one read and taken back at the next
// would otherwise never be seen, which no hand can do to a program that polls. A
// program that reads no buttons for a while (the title screen waits for motion, a
// print job reads only the counters) gets the next input all the same.
class ButtonPace {
 public:
  static constexpr int maxHeldPolls = 8;

  // Called at each read of the mouse before input is given: true when it must wait.
  bool holding(const pc::MouseDriver& mouse) {
    if (!waiting_) return false;
    if (mouse.buttonReadCount() != readsAtChange_ || ++heldPolls_ > maxHeldPolls) {
      waiting_ = false;
      return false;
    }
    return true;
  }
  // After the buttons were changed.
  void changed(const pc::MouseDriver& mouse) {
    waiting_ = true;
    readsAtChange_ = mouse.buttonReadCount();
    heldPolls_ = 0;
  }

 private:
  bool waiting_ = false;
  uint32_t readsAtChange_ = 0;
  int heldPolls_ = 0;
};

}  // namespace host
