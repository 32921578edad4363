#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// One line of an input script (see README, "Input scripts").
struct ScriptCommand {
  enum class Kind { move, press, release, click, drag, type, key, wait, scanButton, screenshot, expectStatus };
  Kind kind = Kind::wait;
  int line = 0;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  uint8_t button = 0;           // mouse button bit
  std::vector<uint16_t> keys;   // BIOS key words (scan code high, character low)
  long count = 0;               // wait
  std::string text;             // screenshot file, expected status
};

struct Script {
  std::vector<ScriptCommand> commands;
};

// A bad script line; what() is "script:LINE: reason".
class ScriptError : public std::runtime_error {
 public:
  ScriptError(int line, const std::string& reason);
  int line() const { return line_; }

 private:
  int line_;
};

// Parses a whole script before anything runs. Throws ScriptError at the first bad line.
Script parseScript(std::string_view text);

// The BIOS key word a key name (enter, f1, ctrl-x ...) or a typed character gives on
// a US keyboard.
std::optional<uint16_t> keyByName(std::string_view name);
std::optional<uint16_t> keyForCharacter(char c);

}  // namespace host
