#include "app/editor.h"
#include "app/main_loop.h"
#include "app/startup.h"

namespace tess {

void editorMain(pc::Machine& machine) {
  Editor ed(machine);
  startEditor(ed);
  runMainLoop(ed);
  endProgram(ed, exitNormal);
}

}  // namespace tess
