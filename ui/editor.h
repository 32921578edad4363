#pragma once
#include "display/state.h"
#include "files/state.h"
#include "pc/machine.h"
#include "print/state.h"
#include "scan/state.h"
#include "tools/state.h"
#include "ui/state.h"

namespace tess {

// The editor's whole program-wide state, one plain struct per subsystem, and the
// machine it runs on. Every editor routine takes it as its first argument.
struct Editor {
  pc::Machine& pc;
  DisplayState display;
  AppState app;
  FilesState files;
  ScanState scan;
  PrintState print;
  ToolsState tools;

  explicit Editor(pc::Machine& machine) : pc(machine) {}
  void reset() {
    display.reset();
    app.reset();
    files.reset();
    scan.reset();
    print.reset();
    tools.reset();
  }
};

}  // namespace tess
