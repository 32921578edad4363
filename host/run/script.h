#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sys/result.h"

namespace host {

// One line of an input script (see README, "Input scripts").
struct ScriptCommand {
  enum class Kind {
    move, press, release, click, drag, type, key, wait, scanButton, screenshot, expectStatus,
    waitStatus, waitScan, waitPrint
  };
  Kind kind = Kind::wait;
  int line = 0;
  // What a move or a click points at: the coordinates, or an icon of the bar or an
  // item of the open list, found on the screen when the command is played.
  enum class Target { point, icon, item };
  Target target = Target::point;
  int index = -1;  // the icon's or the item's number; -1 for an item named by text
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  uint8_t button = 0;           // mouse button bit
  std::vector<uint16_t> keys;   // BIOS key words (scan code high, character low)
  long count = 0;               // wait; the polls a wait-status, wait-scan or wait-print may take
  std::string text;             // screenshot file, expected status, item label
};

// The polls a wait-status, wait-scan or wait-print waits at most unless told: more
// than a whole Normal Scan at the default speed takes.
constexpr long defaultWaitPolls = 1000000;

struct Script {
  std::vector<ScriptCommand> commands;
  // How messages name the script: its file.
  std::string name = "script";
};

// Parses a whole script before anything runs. Fails at the first bad line with
// "NAME:LINE: reason", named by `name` (the script's file).
sys::Result<Script> parseScript(std::string_view text, const std::string& name = "script");

// The BIOS key word a key name (enter, f1, ctrl-x ...) or a typed character gives on
// a US keyboard.
std::optional<uint16_t> keyByName(std::string_view name);
std::optional<uint16_t> keyForCharacter(char c);

}  // namespace host
