#pragma once
#include <cstddef>
#include <functional>
#include <optional>

#include "host/front/button_pace.h"
#include "host/run/script.h"

namespace pc {
class Machine;
}

namespace host {

class Trace;

// Plays a parsed script into the machine, one change of input per mouse poll; after a
// change of the buttons the script waits until the program has read them (ButtonPace),
// so that its button state machine sees the change. Screenshots and status checks
// take no poll of their own: they happen at the start of the next poll, after the
// program has handled the previous one.
//
// A title screen that waits for the mouse to move is passed first: while the program
// has read nothing but motion, each poll moves the cursor a pixel aside and back, so
// that the script's first line is the user's first action after the title.
class ScriptPlayer {
 public:
  ScriptPlayer(Script script, Trace& trace, std::function<void()> scanButton);

  // One poll of the program. Returns false when the script had nothing left to apply.
  bool poll(pc::Machine& machine);
  bool exhausted() const { return index_ >= script_.commands.size(); }
  // Failed expectations and screenshots that could not be written (reported on
  // stderr as they happen).
  int failures() const { return failures_; }
  // When the program ended early: the first line not yet started (waits aside, as a
  // script often waits after the command that ends the program), and whether an
  // expectation was among what did not run.
  std::optional<int> pendingLine() const;
  bool expectationPending() const;

 private:
  // How many polls a command takes.
  static long pollsFor(const ScriptCommand& c);
  void runInstant(pc::Machine& machine, const ScriptCommand& c);
  void applyStep(pc::Machine& machine, const ScriptCommand& c, long step);
  void fail(int line, const std::string& reason);
  // One poll of the title pass; false once the program reads more than motion.
  bool passTitle(pc::Machine& machine);

  Script script_;
  Trace& trace_;
  std::function<void()> scanButton_;
  std::size_t index_ = 0;
  long step_ = 0;
  uint8_t buttons_ = 0;
  ButtonPace pace_;
  int failures_ = 0;
  bool titlePassed_ = false;
  int nudge_ = 0;  // the pixel the cursor is aside, 0 when it is back
};

// Drag steps: the number of moves between the two points (at most 8 pixels each).
int dragSteps(int x1, int y1, int x2, int y2);

}  // namespace host
