// The app's tests start the editor as the program does.
#include "app/startup.h"
#include "support/editor_run.h"

namespace tess::testing {

void startForTests(Editor& ed) { startEditor(ed); }

}  // namespace tess::testing
