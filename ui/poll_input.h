#pragma once

namespace tess {

struct Editor;

// One poll: unless keyboardCaptured is 1 a waiting key is read without waiting, and
// Ctrl-X ends the program at once (other keys are dropped); then the mouse is read
// into MouseState. Every polling loop of the program goes through here.
void pollInput(Editor& ed);

}  // namespace tess
