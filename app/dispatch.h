#pragma once
#include <cstdint>

namespace tess {

struct Editor;

// One main-loop pass over the icon bar: 1 when the cursor only hovers, 0 after a
// command, -1 when the user chose to quit.
int16_t dispatchIcon(Editor& ed);

}  // namespace tess
