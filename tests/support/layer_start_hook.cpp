// The layers below app start the editor in their tests with startBelowApp.
#include "support/layer_start.h"

namespace tess::testing {

void startForTests(Editor& ed) { startBelowApp(ed); }

}  // namespace tess::testing
