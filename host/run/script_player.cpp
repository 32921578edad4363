#include "host/run/script_player.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "formats/png/png_writer.h"
#include "host/printer/virtual_printer.h"
#include "host/run/screen_targets.h"
#include "host/run/trace.h"
#include "pc/frame.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/mouse.h"
#include "pc/parallel.h"
#include "pc/scanner_card.h"
#include "pc/video.h"
#include "sys/console.h"

namespace host {

namespace {

using Kind = ScriptCommand::Kind;

bool isInstant(Kind k) { return k == Kind::screenshot || k == Kind::expectStatus; }

// The waits for something to happen, each poll looking again.
bool waitsForEvent(Kind k) { return k == Kind::waitStatus || k == Kind::waitScan || k == Kind::waitPrint; }

std::string inQuotes(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

int dragSteps(int x1, int y1, int x2, int y2) {
  int span = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
  return std::max(1, (span + 7) / 8);
}

ScriptPlayer::ScriptPlayer(Script script, Trace& trace, std::function<void()> scanButton)
    : script_(std::move(script)), trace_(trace), scanButton_(std::move(scanButton)) {}

long ScriptPlayer::pollsFor(const ScriptCommand& c) {
  switch (c.kind) {
    case ScriptCommand::Kind::click:
      return 2;
    case ScriptCommand::Kind::drag:
      return dragSteps(c.x1, c.y1, c.x2, c.y2) + 2;
    case ScriptCommand::Kind::type:
      return static_cast<long>(c.keys.size());
    case ScriptCommand::Kind::wait:
      return c.count;
    case ScriptCommand::Kind::screenshot:
    case ScriptCommand::Kind::expectStatus:
    case ScriptCommand::Kind::waitStatus:
    case ScriptCommand::Kind::waitScan:
    case ScriptCommand::Kind::waitPrint:
      return 0;
    default:
      return 1;
  }
}

void ScriptPlayer::fail(int line, const std::string& reason) {
  ++failures_;
  sys::printErr("tessaron: " + script_.name + ":" + std::to_string(line) + ": " + reason + "\n");
}

void ScriptPlayer::stop(int line, const std::string& reason) {
  fail(line, reason);
  index_ = script_.commands.size();
  step_ = 0;
}

bool ScriptPlayer::resolveTarget(pc::Machine& machine, ScriptCommand& c) {
  pc::Frame screen;
  machine.video().render(screen);
  if (!screen.graphics || screen.width <= 0) {
    stop(c.line, "the screen is in text mode: no icons or lists to point at");
    return false;
  }
  TargetPoint at;
  if (c.target == ScriptCommand::Target::icon) {
    at = iconPoint(screen.width, c.index);
  } else {
    const pc::MouseDriver& m = machine.mouse();
    const sys::Result<OpenList> list = findOpenList(screen, {m.minX(), m.maxX(), m.minY(), m.maxY()});
    if (!list) {
      stop(c.line, list.error());
      return false;
    }
    int item = c.index;
    if (item >= list->items) {
      stop(c.line, "the open list has " + std::to_string(list->items) + " items (0 to " +
                       std::to_string(list->items - 1) + ")");
      return false;
    }
    if (item < 0) {
      if (listGlyphs_.empty()) {
        stop(c.line, "this program's list labels cannot be read; give the item's number");
        return false;
      }
      std::string labels;
      for (int i = 0; i < list->items && item < 0; ++i) {
        const std::string label = itemLabel(screen, *list, i, listGlyphs_);
        if (labelMatches(label, c.text)) item = i;
        labels += (i ? ", " : "") + inQuotes(label);
      }
      if (item < 0) {
        stop(c.line, "no item " + inQuotes(c.text) + " in the open list (" + labels + ")");
        return false;
      }
    }
    at = itemPoint(*list, item);
  }
  c.x1 = at.x;
  c.y1 = at.y;
  return true;
}

bool ScriptPlayer::waitOver(pc::Machine& machine, const ScriptCommand& c) {
  switch (c.kind) {
    case Kind::waitStatus:
      return trace_.statusSeen() && trace_.lastStatus() == c.text;
    case Kind::waitScan: {
      const pc::ScannerCard& scanner = machine.scanner();
      return !scanner.handMoving() || scanner.documentEnded();
    }
    case Kind::waitPrint: {
      // A job ends as the virtual printer ends one: at a pause in the data. The printer
      // looks at the start of each poll, a little before this: the wait ends at the
      // poll after the one that saw the pause, when the printer has seen it too.
      const pc::ParallelPorts& ports = machine.parallel();
      const uint64_t sent = ports.bytesSent();
      const bool paused = sent > printedBefore_ &&
                          machine.clock().nowUs() - ports.lastByteUs() > VirtualPrinter::defaultPauseUs;
      if (!paused || !printPauseSeen_) {
        printPauseSeen_ = paused;
        return false;
      }
      printPauseSeen_ = false;
      printedBefore_ = sent;
      return true;
    }
    default:
      return true;
  }
}

void ScriptPlayer::runInstant(pc::Machine& machine, const ScriptCommand& c) {
  if (c.kind == ScriptCommand::Kind::screenshot) {
    pc::Frame frame;
    machine.video().render(frame);
    if (const sys::Status written = formats::writePng1(c.text, frame); !written) fail(c.line, written.error());
    return;
  }
  if (!trace_.statusSeen())
    fail(c.line, "expected status \"" + c.text + "\", but no status was shown");
  else if (trace_.lastStatus() != c.text)
    fail(c.line, "expected status \"" + c.text + "\", the status line shows \"" + trace_.lastStatus() + "\"");
}

void ScriptPlayer::applyStep(pc::Machine& machine, const ScriptCommand& c, long step) {
  pc::MouseDriver& mouse = machine.mouse();
  auto pushKey = [&](uint16_t word) {
    machine.keyboard().push(static_cast<uint8_t>(word & 0xFF), static_cast<uint8_t>(word >> 8));
  };
  switch (c.kind) {
    case ScriptCommand::Kind::move:
      mouse.hostMoveTo(c.x1, c.y1);
      break;
    case ScriptCommand::Kind::press:
      buttons_ |= c.button;
      mouse.hostButtons(buttons_);
      break;
    case ScriptCommand::Kind::release:
      buttons_ &= static_cast<uint8_t>(~c.button);
      mouse.hostButtons(buttons_);
      break;
    case ScriptCommand::Kind::click:
      if (step == 0) {
        mouse.hostMoveTo(c.x1, c.y1);
        buttons_ |= c.button;
      } else {
        buttons_ &= static_cast<uint8_t>(~c.button);
      }
      mouse.hostButtons(buttons_);
      break;
    case ScriptCommand::Kind::drag: {
      int n = dragSteps(c.x1, c.y1, c.x2, c.y2);
      if (step == 0) {
        mouse.hostMoveTo(c.x1, c.y1);
        buttons_ |= c.button;
      } else if (step <= n) {
        // Rounded to the nearest pixel along the line.
        auto along = [&](int a, int b) {
          long num = static_cast<long>(b - a) * step * 2 + (b >= a ? n : -n);
          return a + static_cast<int>(num / (2L * n));
        };
        mouse.hostMoveTo(along(c.x1, c.x2), along(c.y1, c.y2));
      } else {
        buttons_ &= static_cast<uint8_t>(~c.button);
      }
      mouse.hostButtons(buttons_);
      break;
    }
    case ScriptCommand::Kind::type:
      pushKey(c.keys[static_cast<std::size_t>(step)]);
      break;
    case ScriptCommand::Kind::key:
      pushKey(c.keys[0]);
      break;
    case ScriptCommand::Kind::scanButton:
      if (scanButton_) scanButton_();
      break;
    default:
      break;
  }
}

bool ScriptPlayer::passTitle(pc::Machine& machine) {
  pc::MouseDriver& mouse = machine.mouse();
  if (mouse.readInProgress() != pc::mouse::motionFunction) {
    titlePassed_ = true;
    return false;
  }
  // Aside to the right, or to the left at the right edge, and back the next time.
  if (nudge_ == 0) {
    nudge_ = mouse.x() < mouse.maxX() ? 1 : -1;
    mouse.hostMoveTo(mouse.x() + nudge_, mouse.y());
  } else {
    mouse.hostMoveTo(mouse.x() - nudge_, mouse.y());
    nudge_ = 0;
  }
  return true;
}

bool ScriptPlayer::poll(pc::Machine& machine) {
  if (index_ < script_.commands.size() && pace_.holding(machine.mouse())) return true;
  while (index_ < script_.commands.size()) {
    const ScriptCommand& c = script_.commands[index_];
    if (isInstant(c.kind)) {
      runInstant(machine, c);
      ++index_;
      continue;
    }
    if (waitsForEvent(c.kind)) {
      if (waitOver(machine, c)) {
        ++index_;
        step_ = 0;
        continue;
      }
      if (step_ >= c.count) {
        const std::string polls = " in " + std::to_string(c.count) + " polls";
        if (c.kind == Kind::waitStatus)
          stop(c.line, "the status line did not show " + inQuotes(c.text) + polls +
                           (trace_.statusSeen() ? " (it shows " + inQuotes(trace_.lastStatus()) + ")" : ""));
        else if (c.kind == Kind::waitScan)
          stop(c.line, "the scanner's pass did not end" + polls);
        else
          stop(c.line, "no printer job ended" + polls);
        return false;
      }
      ++step_;
      return true;
    }
    // The title stays up through the waits and pictures before the first input.
    if (c.kind != Kind::wait && step_ == 0 && !titlePassed_ && passTitle(machine)) return true;
    long polls = pollsFor(c);
    if (step_ >= polls) {  // wait 0
      ++index_;
      step_ = 0;
      continue;
    }
    if (step_ == 0) {
      current_ = c;
      if (c.target != ScriptCommand::Target::point && !resolveTarget(machine, current_)) return false;
    }
    const uint8_t buttons = buttons_;
    applyStep(machine, current_, step_);
    if (buttons_ != buttons) pace_.changed(machine.mouse());
    if (++step_ >= polls) {
      ++index_;
      step_ = 0;
    }
    return true;
  }
  // A script of waits and pictures alone passes the title at its end.
  if (!titlePassed_ && passTitle(machine)) return true;
  return false;
}

std::optional<int> ScriptPlayer::pendingLine() const {
  for (std::size_t i = step_ > 0 ? index_ + 1 : index_; i < script_.commands.size(); ++i)
    if (script_.commands[i].kind != ScriptCommand::Kind::wait) return script_.commands[i].line;
  return std::nullopt;
}

bool ScriptPlayer::expectationPending() const {
  for (std::size_t i = index_; i < script_.commands.size(); ++i)
    if (script_.commands[i].kind == ScriptCommand::Kind::expectStatus) return true;
  return false;
}

}  // namespace host
