/*
 * Hands key words back in the order they were pushed.
 */
#include "pc/keyboard.h"

namespace pc {

Keyboard::Keyboard(Machine&) {}

void Keyboard::push(uint8_t ascii, uint8_t scanCode) {
  if (keys_.size() < capacity) keys_.push_back(static_cast<uint16_t>((scanCode << 8) | ascii));
}

uint16_t Keyboard::pop() {
  // 0 stands for an empty buffer; available() tells beforehand.
  if (keys_.empty()) return 0;
  uint16_t k = keys_.front();
  keys_.pop_front();
  return k;
}

}  // namespace pc
