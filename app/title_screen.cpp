#include "app/title_screen.h"

#include "app/editor.h"

namespace tess {

void showTitleScreen(Editor&) {}

}  // namespace tess
