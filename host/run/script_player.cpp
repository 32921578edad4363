#include "host/run/script_player.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "formats/png/png_writer.h"
#include "host/run/trace.h"
#include "pc/frame.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/mouse.h"
#include "pc/video.h"
#include "sys/console.h"

namespace host {

namespace {

bool isInstant(ScriptCommand::Kind k) {
  return k == ScriptCommand::Kind::screenshot || k == ScriptCommand::Kind::expectStatus;
}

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
      return 0;
    default:
      return 1;
  }
}

void ScriptPlayer::fail(int line, const std::string& reason) {
  ++failures_;
  sys::printErr("tessaron: script:" + std::to_string(line) + ": " + reason + "\n");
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
  if (!titlePassed_ && passTitle(machine)) return true;
  if (index_ < script_.commands.size() && pace_.holding(machine.mouse())) return true;
  while (index_ < script_.commands.size()) {
    const ScriptCommand& c = script_.commands[index_];
    if (isInstant(c.kind)) {
      runInstant(machine, c);
      ++index_;
      continue;
    }
    long polls = pollsFor(c);
    if (step_ >= polls) {  // wait 0
      ++index_;
      step_ = 0;
      continue;
    }
    const uint8_t buttons = buttons_;
    applyStep(machine, c, step_);
    if (buttons_ != buttons) pace_.changed(machine.mouse());
    if (++step_ >= polls) {
      ++index_;
      step_ = 0;
    }
    return true;
  }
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
