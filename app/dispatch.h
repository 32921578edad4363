#pragma once
#include <cstdint>

namespace tess {

struct Editor;

// One main-loop pass over the icon bar: names the icon under the cursor in the status
// line and runs its command on a click. 1 when the cursor only hovers (or a click is
// not for this icon), 0 after a command, -1 when the user chose to quit.
int16_t dispatchIcon(Editor& ed);

}  // namespace tess
