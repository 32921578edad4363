#pragma once
#include <cstdint>
#include <deque>

namespace pc {

class Machine;

// The BIOS type-ahead buffer. Each entry is a BIOS key word: scan code in the high
// byte, character in the low byte (0 for an extended key such as an arrow).
class Keyboard {
 public:
  static constexpr std::size_t capacity = 15;  // as the BIOS buffer: further keys are dropped

  explicit Keyboard(Machine& machine);

  // Host side.
  void push(uint8_t ascii, uint8_t scanCode);
  // Program side (used by the DOS console services).
  bool available() const { return !keys_.empty(); }
  uint16_t pop();
  void flush() { keys_.clear(); }

 private:
  std::deque<uint16_t> keys_;
};

}  // namespace pc
