#pragma once
#include <memory>

#include "host/options.h"

namespace pc {
class Machine;
}

namespace host {

// The SDL2 window: shows the machine's screen with the mouse cursor drawn over it,
// turns the user's mouse and keyboard into the machine's, and sounds the bell.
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
  void poll(pc::Machine& machine, bool userInput);
  void bell();
  // True once the user closed the window.
  bool closeRequested() const;
  // After the program ended: keep showing its last picture until the user closes
  // the window or presses a key.
  void holdLastFrame(pc::Machine& machine);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace host
