#include "app/editor.h"

namespace tess {

void editorMain(pc::Machine& machine) { machine.exitProgram(0); }

}  // namespace tess
