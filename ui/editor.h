#pragma once
#include <type_traits>

#include "display/display.h"
#include "files/state.h"
#include "print/state.h"
#include "scan/state.h"
#include "tools/state.h"
#include "ui/state.h"

namespace tess {

// The editor's whole program-wide state, one plain struct per subsystem, and the
// machine it runs on (with the display's state, in Display). Every editor routine
// takes it as its first argument.
struct Editor : Display {
  AppState app;
  FilesState files;
  ScanState scan;
  PrintState print;
  ToolsState tools;

  explicit Editor(pc::Machine& machine) : Display(machine) {}
  void reset() {
    display.reset();
    app.reset();
    files.reset();
    scan.reset();
    print.reset();
    tools.reset();
  }
};
// Plain data only: an Editor goes without running any subsystem's code, so that every
// layer's tests can make one and nothing it holds outlives a command.
static_assert(std::is_trivially_destructible_v<Editor>);

}  // namespace tess
