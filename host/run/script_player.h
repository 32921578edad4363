#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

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
// A title screen that waits for the mouse to move is passed at the script's first
// input line (or at its end): while the program has read nothing but motion, each
// poll moves the cursor a pixel aside and back, so that the line is the user's first
// action after the title; waits and screenshots before it see the title.
//
// A named target (icon N, item N, item "TEXT") is found on the screen when its
// command starts; the waits (wait-status, wait-scan, wait-print) look at the start of
// each poll. A target that is not there, or a wait that runs out, is a failure that
// ends the script.
class ScriptPlayer {
 public:
  ScriptPlayer(Script script, Trace& trace, std::function<void()> scanButton);

  // The font the program's lists are drawn in, for `click item "TEXT"` (see
  // itemLabel); without one, labels cannot be read.
  void setListGlyphs(std::span<const uint8_t> glyphs) { listGlyphs_ = glyphs; }
  // How messages name the script ("FILE" of "FILE:LINE: reason").
  const std::string& name() const { return script_.name; }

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
  // A failure after which the rest of the script makes no sense.
  void stop(int line, const std::string& reason);
  // The point a named target is at now, or the reason it is not on the screen.
  bool resolveTarget(pc::Machine& machine, ScriptCommand& c);
  // Whether a wait's condition holds at the start of this poll.
  bool waitOver(pc::Machine& machine, const ScriptCommand& c);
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
  std::span<const uint8_t> listGlyphs_;
  ScriptCommand current_;  // the command in progress with its target's point
  // The printer bytes sent when the last wait-print ended.
  uint64_t printedBefore_ = 0;
  bool printPauseSeen_ = false;
};

// Drag steps: the number of moves between the two points (at most 8 pixels each).
int dragSteps(int x1, int y1, int x2, int y2);

}  // namespace host
