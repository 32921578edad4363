#pragma once
#include <SDL_keycode.h>

#include <cstdint>
#include <optional>

namespace host {

// A BIOS key word split in its halves: the keyboard's scan code and the character
// (0 for an extended key such as an arrow or a function key).
struct BiosKey {
  uint8_t ascii = 0;
  uint8_t scanCode = 0;
  bool operator==(const BiosKey&) const = default;
};

// The BIOS key word of a key press that brings no text of its own: Return, Backspace,
// Tab, Esc, cursor and function keys, the keypad with Num Lock off, Ctrl and Alt
// combinations. Printable keys without Ctrl or Alt give nothing here, since their
// character arrives as text (keyForText) in the user's own layout.
std::optional<BiosKey> keyForKeyDown(SDL_Keycode key, uint16_t modifiers);

// A typed character: printable ASCII, with the scan code its key has on the US
// layout. Other characters have no key in the program's code page and give nothing.
std::optional<BiosKey> keyForText(char32_t ch);

}  // namespace host
