#pragma once
#include "display/state.h"
#include "pc/machine.h"

namespace tess {

// What the display routines work on: the machine and the display's own state. The
// editor's whole state (ui/editor.h) extends it, so that every editor routine can hand
// its Editor down to them.
struct Display {
  pc::Machine& pc;
  DisplayState display;

  explicit Display(pc::Machine& machine) : pc(machine) {}
};

}  // namespace tess
