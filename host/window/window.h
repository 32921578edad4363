#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/front/front_end.h"
#include "host/run/options.h"
#include "sys/result.h"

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
//   Ctrl+F5    copies the page (with its resolution) to the desktop clipboard
//   Ctrl+F6    copies the screen to the clipboard
//   Ctrl+F7    takes a picture (or files) from the clipboard onto the picture drive
//   Ctrl+F8    writes a screenshot as seen (aspect corrected) into the current folder
// Files dropped on the window are opened as --open opens them.
// The pointer is seamless by default: the host pointer and the program's cursor move
// together. While the program slows the mouse (driver function 15) the window holds
// the pointer, as a captured one, so that the hand keeps moving the slower cursor.
class Window : public FrontEnd {
 public:
  // Opens the window, or gives a one-line reason why none can be opened.
  static sys::Result<std::unique_ptr<Window>> open(const Options& options, const char* title);
  ~Window() override;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Closing the window puts Ctrl-X (24) into the keyboard buffer, once.
  void poll(pc::Machine& machine, bool userInput) override;
  void bell() override;
  bool closeRequested() const override;
  void holdLastFrame(pc::Machine& machine) override;
  void requestClose(pc::Machine& machine) override;
  void showNotice(const std::string& text, int seconds) override;
  void setFileOpener(FileOpener opener) override;

  // What the window shows now, read back from the renderer: ARGB8888, row after
  // row, at the window's pixel size.
  struct Capture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
  };
  Capture capture();
  // What the title bar says now.
  std::string title() const;

 private:
  Window(const Options& options, const char* title);

  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace host
