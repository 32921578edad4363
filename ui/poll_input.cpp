#include "ui/poll_input.h"

#include "display/input.h"
#include "ui/editor.h"
#include "ui/program_end.h"

namespace tess {

void pollInput(Editor& ed) {
  if (!ed.app.keyboardCaptured && readKey(ed) == 1 && ed.display.lastKey == keyCtrlX)
    endProgram(ed, exitNormal);
  pollMouse(ed);
}

}  // namespace tess
