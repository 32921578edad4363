#pragma once
#include <functional>
#include <string>
#include <vector>

#include "sys/result.h"

namespace pc {
class Machine;
}

namespace host {

// What a run needs of the screen the user sees: the SDL window, or another front end
// (a browser page). Headless runs have none.
// Files handed to a running program (dropped on the window, taken from the
// clipboard), opened as --open opens them: the drive they are on and what it holds
// now, or why they cannot be opened.
struct OpenedFiles {
  char drive = 0;
  std::string summary;
};
using FileOpener = std::function<sys::Result<OpenedFiles>(pc::Machine&, const std::vector<std::string>& files)>;

class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  // Called on every mouse poll of the program: pumps events into the machine,
  // presents a frame when one is due, rests briefly when nothing happens. When
  // scripted, the script owns the mouse and keyboard and user input is not fed.
  virtual void poll(pc::Machine& machine, bool userInput) = 0;
  virtual void bell() = 0;
  // True once the user closed the front end.
  virtual bool closeRequested() const = 0;
  // Ends the run as closing the front end does (for a signal asking the same).
  virtual void requestClose(pc::Machine& machine) = 0;
  // A note shown for a few seconds (after the window's title).
  virtual void showNotice(const std::string& /*text*/, int /*seconds*/) {}
  // Where files handed to the front end go; without one they are refused.
  virtual void setFileOpener(FileOpener /*opener*/) {}
  // After the program ended: keep showing its last picture until the user closes
  // the front end or presses a key.
  virtual void holdLastFrame(pc::Machine& machine) = 0;
};

}  // namespace host
