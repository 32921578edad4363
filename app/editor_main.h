#pragma once
#include "pc/machine.h"

namespace tess {

// The program entry: reads the DOS command line from the PSP and runs until the
// program ends (which unwinds as pc::ProgramExit).
void editorMain(pc::Machine& machine);

}  // namespace tess
