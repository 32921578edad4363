#include "host/front/keymap.h"

#include <cstring>

namespace host {
namespace {

// The US keyboard's rows of printable keys: each row's scan codes run on from the
// first, for the plain and the shifted character alike.
struct KeyRow {
  const char* plain;
  const char* shifted;
  uint8_t firstScan;
};
constexpr KeyRow keyRows[] = {
    {"1234567890-=", "!@#$%^&*()_+", 0x02},
    {"qwertyuiop[]", "QWERTYUIOP{}", 0x10},
    {"asdfghjkl;'`", "ASDFGHJKL:\"~", 0x1E},
    {"\\zxcvbnm,./", "|ZXCVBNM<>?", 0x2B},
};
constexpr uint8_t spaceScan = 0x39;

std::optional<uint8_t> scanForChar(char c) {
  if (c == ' ') return spaceScan;
  for (const KeyRow& row : keyRows) {
    for (const char* chars : {row.plain, row.shifted}) {
      if (const char* at = std::strchr(chars, c); at && c != '\0')
        return static_cast<uint8_t>(row.firstScan + (at - chars));
    }
  }
  return std::nullopt;
}

// Key words (scan code << 8 | character) of the keys that give no text, plain and with
// Shift, Ctrl and Alt held; 0 where the BIOS has no code for the combination.
struct SpecialKey {
  SDL_Keycode key;
  uint16_t plain, shift, ctrl, alt;
};
// clang-format off
constexpr SpecialKey specialKeys[] = {
    {SDLK_RETURN, 0x1C0D, 0x1C0D, 0x1C0A, 0},
    {SDLK_KP_ENTER, 0x1C0D, 0x1C0D, 0x1C0A, 0},
    {SDLK_BACKSPACE, 0x0E08, 0x0E08, 0x0E7F, 0},
    {SDLK_TAB, 0x0F09, 0x0F00, 0x9400, 0},
    {SDLK_ESCAPE, 0x011B, 0x011B, 0x011B, 0},
    {SDLK_UP, 0x4800, 0x4800, 0x8D00, 0x9800},
    {SDLK_DOWN, 0x5000, 0x5000, 0x9100, 0xA000},
    {SDLK_LEFT, 0x4B00, 0x4B00, 0x7300, 0x9B00},
    {SDLK_RIGHT, 0x4D00, 0x4D00, 0x7400, 0x9D00},
    {SDLK_HOME, 0x4700, 0x4700, 0x7700, 0x9700},
    {SDLK_END, 0x4F00, 0x4F00, 0x7500, 0x9F00},
    {SDLK_PAGEUP, 0x4900, 0x4900, 0x8400, 0x9900},
    {SDLK_PAGEDOWN, 0x5100, 0x5100, 0x7600, 0xA100},
    {SDLK_INSERT, 0x5200, 0x5200, 0x9200, 0xA200},
    {SDLK_DELETE, 0x5300, 0x5300, 0x9300, 0xA300},
    {SDLK_F1, 0x3B00, 0x5400, 0x5E00, 0x6800},
    {SDLK_F2, 0x3C00, 0x5500, 0x5F00, 0x6900},
    {SDLK_F3, 0x3D00, 0x5600, 0x6000, 0x6A00},
    {SDLK_F4, 0x3E00, 0x5700, 0x6100, 0x6B00},
    {SDLK_F5, 0x3F00, 0x5800, 0x6200, 0x6C00},
    {SDLK_F6, 0x4000, 0x5900, 0x6300, 0x6D00},
    {SDLK_F7, 0x4100, 0x5A00, 0x6400, 0x6E00},
    {SDLK_F8, 0x4200, 0x5B00, 0x6500, 0x6F00},
    {SDLK_F9, 0x4300, 0x5C00, 0x6600, 0x7000},
    {SDLK_F10, 0x4400, 0x5D00, 0x6700, 0x7100},
    {SDLK_F11, 0x8500, 0x8700, 0x8900, 0x8B00},
    {SDLK_F12, 0x8600, 0x8800, 0x8A00, 0x8C00},
};
// clang-format on

// With Num Lock off the keypad is a second set of cursor keys.
struct KeypadKey {
  SDL_Keycode keypad;
  SDL_Keycode cursor;
};
constexpr KeypadKey keypadKeys[] = {
    {SDLK_KP_0, SDLK_INSERT}, {SDLK_KP_PERIOD, SDLK_DELETE}, {SDLK_KP_1, SDLK_END},
    {SDLK_KP_2, SDLK_DOWN},   {SDLK_KP_3, SDLK_PAGEDOWN},    {SDLK_KP_4, SDLK_LEFT},
    {SDLK_KP_6, SDLK_RIGHT},  {SDLK_KP_7, SDLK_HOME},        {SDLK_KP_8, SDLK_UP},
    {SDLK_KP_9, SDLK_PAGEUP},
};

// Ctrl with these punctuation keys gives the remaining control characters.
struct CtrlPunctuation {
  char key;
  uint8_t ascii;
};
constexpr CtrlPunctuation ctrlPunctuation[] = {{'[', 0x1B}, {']', 0x1D}, {'\\', 0x1C}};

BiosKey fromWord(uint16_t word) { return {static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8)}; }

}  // namespace

std::optional<BiosKey> keyForKeyDown(SDL_Keycode key, uint16_t modifiers) {
  const bool ctrl = modifiers & KMOD_CTRL;
  // Right Alt is AltGr on many layouts: it types characters, so it stays with the text.
  const bool alt = modifiers & KMOD_LALT;
  const bool shift = modifiers & KMOD_SHIFT;
  if (ctrl && alt) return std::nullopt;

  if (!(modifiers & KMOD_NUM)) {
    for (const KeypadKey& k : keypadKeys)
      if (k.keypad == key) key = k.cursor;
  }
  for (const SpecialKey& k : specialKeys) {
    if (k.key != key) continue;
    const uint16_t word = ctrl ? k.ctrl : alt ? k.alt : shift ? k.shift : k.plain;
    if (word == 0) return std::nullopt;
    return fromWord(word);
  }

  if (!ctrl && !alt) return std::nullopt;
  if (key >= SDLK_a && key <= SDLK_z) {
    const char letter = static_cast<char>(key);
    const uint8_t scan = *scanForChar(letter);
    if (ctrl) return BiosKey{static_cast<uint8_t>(letter - 'a' + 1), scan};
    return BiosKey{0, scan};
  }
  if (ctrl) {
    for (const CtrlPunctuation& p : ctrlPunctuation)
      if (key == p.key) return BiosKey{p.ascii, *scanForChar(p.key)};
    return std::nullopt;
  }
  // Alt with the top row: Alt-1 .. Alt-0, Alt-minus and Alt-equals have codes of their own.
  constexpr char altRow[] = "1234567890-=";
  if (key > 0 && key < 128) {
    if (const char* at = std::strchr(altRow, static_cast<char>(key)); at && key != 0)
      return BiosKey{0, static_cast<uint8_t>(0x78 + (at - altRow))};
  }
  return std::nullopt;
}

std::optional<BiosKey> keyForText(char32_t ch) {
  if (ch < 0x20 || ch > 0x7E) return std::nullopt;
  const char c = static_cast<char>(ch);
  if (auto scan = scanForChar(c)) return BiosKey{static_cast<uint8_t>(c), *scan};
  return std::nullopt;
}

}  // namespace host
