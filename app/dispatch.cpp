#include "app/dispatch.h"

#include "app/editor.h"

namespace tess {

// No command is wired to the icons yet: every pass is a hover.
int16_t dispatchIcon(Editor&) { return 1; }

}  // namespace tess
