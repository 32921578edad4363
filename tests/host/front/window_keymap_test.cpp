#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "host/front/keymap.h"

namespace {

using host::BiosKey;

struct KeyDownCase {
  std::string name;
  SDL_Keycode key;
  uint16_t modifiers;
  std::optional<BiosKey> expected;
};

class KeyDownMap : public ::testing::TestWithParam<KeyDownCase> {};

TEST_P(KeyDownMap, GivesTheBiosWord) {
  const KeyDownCase& c = GetParam();
  EXPECT_EQ(host::keyForKeyDown(c.key, c.modifiers), c.expected);
}

constexpr uint16_t none = KMOD_NONE;
constexpr uint16_t num = KMOD_NUM;

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyDownMap,
    ::testing::Values(KeyDownCase{"Up", SDLK_UP, none, BiosKey{0x00, 0x48}},
                      KeyDownCase{"Down", SDLK_DOWN, num, BiosKey{0x00, 0x50}},
                      KeyDownCase{"Delete", SDLK_DELETE, none, BiosKey{0x00, 0x53}},
                      KeyDownCase{"Return", SDLK_RETURN, none, BiosKey{0x0D, 0x1C}},
                      KeyDownCase{"KeypadEnter", SDLK_KP_ENTER, num, BiosKey{0x0D, 0x1C}},
                      KeyDownCase{"Backspace", SDLK_BACKSPACE, none, BiosKey{0x08, 0x0E}},
                      KeyDownCase{"Escape", SDLK_ESCAPE, none, BiosKey{0x1B, 0x01}},
                      KeyDownCase{"Tab", SDLK_TAB, none, BiosKey{0x09, 0x0F}},
                      KeyDownCase{"ShiftTab", SDLK_TAB, KMOD_LSHIFT, BiosKey{0x00, 0x0F}},
                      KeyDownCase{"F1", SDLK_F1, none, BiosKey{0x00, 0x3B}},
                      KeyDownCase{"F10", SDLK_F10, none, BiosKey{0x00, 0x44}},
                      KeyDownCase{"ShiftF1", SDLK_F1, KMOD_RSHIFT, BiosKey{0x00, 0x54}},
                      KeyDownCase{"CtrlX", SDLK_x, KMOD_LCTRL, BiosKey{24, 0x2D}},
                      KeyDownCase{"CtrlZ", SDLK_z, KMOD_RCTRL, BiosKey{26, 0x2C}},
                      KeyDownCase{"CtrlShiftA", SDLK_a, KMOD_LCTRL | KMOD_LSHIFT, BiosKey{1, 0x1E}},
                      KeyDownCase{"CtrlBracket", SDLK_LEFTBRACKET, KMOD_LCTRL, BiosKey{0x1B, 0x1A}},
                      KeyDownCase{"CtrlLeft", SDLK_LEFT, KMOD_LCTRL, BiosKey{0x00, 0x73}},
                      KeyDownCase{"AltA", SDLK_a, KMOD_LALT, BiosKey{0x00, 0x1E}},
                      KeyDownCase{"Alt1", SDLK_1, KMOD_LALT, BiosKey{0x00, 0x78}},
                      KeyDownCase{"Alt0", SDLK_0, KMOD_LALT, BiosKey{0x00, 0x81}},
                      KeyDownCase{"KeypadUpWithoutNumLock", SDLK_KP_8, none, BiosKey{0x00, 0x48}},
                      KeyDownCase{"KeypadPeriodWithoutNumLock", SDLK_KP_PERIOD, none, BiosKey{0x00, 0x53}},
                      // With Num Lock the digit comes as text.
                      KeyDownCase{"KeypadDigitWithNumLock", SDLK_KP_8, num, std::nullopt},
                      KeyDownCase{"PlainLetterIsText", SDLK_a, none, std::nullopt},
                      KeyDownCase{"ShiftedLetterIsText", SDLK_a, KMOD_LSHIFT, std::nullopt},
                      KeyDownCase{"SpaceIsText", SDLK_SPACE, none, std::nullopt},
                      // Right Alt is AltGr and Ctrl+Alt its stand-in: characters, not chords.
                      KeyDownCase{"AltGrLetter", SDLK_q, KMOD_RALT, std::nullopt},
                      KeyDownCase{"CtrlAltLetter", SDLK_q, KMOD_LCTRL | KMOD_LALT, std::nullopt},
                      KeyDownCase{"CtrlDigitHasNoCode", SDLK_5, KMOD_LCTRL, std::nullopt},
                      KeyDownCase{"AltEscapeHasNoCode", SDLK_ESCAPE, KMOD_LALT, std::nullopt},
                      KeyDownCase{"ShiftKeyAlone", SDLK_LSHIFT, KMOD_LSHIFT, std::nullopt}),
    [](const auto& p) { return p.param.name; });

struct TextCase {
  std::string name;
  char32_t ch;
  std::optional<BiosKey> expected;
};

class TextMap : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextMap, GivesTheUsKey) {
  const TextCase& c = GetParam();
  EXPECT_EQ(host::keyForText(c.ch), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Characters, TextMap,
    ::testing::Values(
        TextCase{"CapitalA", U'A', BiosKey{'A', 0x1E}}, TextCase{"SmallA", U'a', BiosKey{'a', 0x1E}},
        TextCase{"Digit1", U'1', BiosKey{'1', 0x02}}, TextCase{"Digit0", U'0', BiosKey{'0', 0x0B}},
        TextCase{"Space", U' ', BiosKey{' ', 0x39}}, TextCase{"Tilde", U'~', BiosKey{'~', 0x29}},
        TextCase{"Question", U'?', BiosKey{'?', 0x35}}, TextCase{"Bar", U'|', BiosKey{'|', 0x2B}},
        TextCase{"Colon", U':', BiosKey{':', 0x27}}, TextCase{"Plus", U'+', BiosKey{'+', 0x0D}},
        TextCase{"Dot", U'.', BiosKey{'.', 0x34}}, TextCase{"Tab", U'\t', std::nullopt},
        TextCase{"Delete", U'\x7F', std::nullopt}, TextCase{"NotAscii", U'\u00E9', std::nullopt},
        TextCase{"Nul", U'\0', std::nullopt}),
    [](const auto& p) { return p.param.name; });

}  // namespace
