/*
 * Runs start-up, the main loop and the normal program end in order on one Editor.
 */
#include "app/editor_main.h"

#include "app/main_loop.h"
#include "app/startup.h"
#include "ui/editor.h"
#include "ui/program_end.h"

namespace tess {

void editorMain(pc::Machine& machine) {
  Editor ed(machine);
  startEditor(ed);
  runMainLoop(ed);
  endProgram(ed, exitNormal);
}

}  // namespace tess
