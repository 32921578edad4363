#pragma once

namespace tess {

struct Editor;

// The start-up title over the page, gone at the first mouse movement.
void showTitleScreen(Editor& ed);

}  // namespace tess
