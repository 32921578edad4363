#pragma once
#include "support/editor_run.h"

namespace tess::testing {

// What the editor's start-up does, done with the layers below app: the adapter and
// screen from the command line, the mouse, WorkMemory, the shared settings, the
// interface font, the empty page and the status line with the pen's prompt. The icon
// bar, the logo and the title are the app's and are left out.
void startBelowApp(Editor& ed);

}  // namespace tess::testing
