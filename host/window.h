#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/options.h"

namespace pc {
class Machine;
}

namespace host {

// The SDL2 window: shows the machine's screen with the mouse cursor drawn over it,
// turns the user's mouse and keyboard into the machine's, and sounds the bell.
//
// Keys the window keeps for itself (the program never sees them):
//   F11        fullscreen on and off
//   F12        square pixels on and off (no aspect correction)
//   Ctrl+F10   releases a captured mouse; a click in the window takes it again
// The pointer is seamless by default: the host pointer and the program's cursor move
// together. While the program slows the mouse (driver function 15) the window holds
// the pointer, as a captured one, so that the hand keeps moving the slower cursor.
class Window {
 public:
  // Throws std::runtime_error with a one-line reason when no window can be opened.
  Window(const Options& options, const char* title);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Called on every mouse poll of the program: pumps events into the machine,
  // presents a frame when one is due, sleeps briefly when nothing happens. When
  // scripted, the script owns the mouse and keyboard and user input is not fed.
  // Closing the window puts Ctrl-X (24) into the keyboard buffer, once.
  void poll(pc::Machine& machine, bool userInput);
  void bell();
  // True once the user closed the window.
  bool closeRequested() const;
  // Ends the run as closing the window does (for a signal asking the same).
  void requestClose(pc::Machine& machine);
  // A note after the title for the given time.
  void showNotice(const std::string& text, int seconds);
  // After the program ended: keep showing its last picture until the user closes
  // the window or presses a key.
  void holdLastFrame(pc::Machine& machine);

  // What the window shows now, read back from the renderer: ARGB8888, row after
  // row, at the window's pixel size.
  struct Capture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
  };
  Capture capture();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace host
