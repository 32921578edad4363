#include "display/input.h"

#include <gtest/gtest.h>

#include <vector>

#include "display/cursor_shapes.h"
#include "pc/keyboard.h"
#include "pc/mouse.h"
#include "display/display.h"

namespace tess {
namespace {

struct ButtonCase {
  const char* name;
  std::vector<bool> down;  // the button at each poll
  // Expected state after the poll of the same index, so it needs an entry for each one in down: 0
  // while up, 1 while down, 2 on the first poll after a release.
  std::vector<uint8_t> states;
};

class ButtonStateTest : public ::testing::TestWithParam<ButtonCase> {};

// Through the driver, so that function 3's bits reach the state machine of both buttons.
TEST_P(ButtonStateTest, OnePollAtATime) {
  const auto& c = GetParam();
  pc::Machine machine{pc::MachineConfig{}};
  Display ed(machine);
  resetMouse(ed);
  for (uint8_t bit : {pc::mouse::leftButton, pc::mouse::rightButton}) {
    ed.display.mouse = {};
    for (std::size_t i = 0; i < c.down.size(); ++i) {
      machine.mouse().hostButtons(c.down[i] ? bit : 0);
      pollMouse(ed);
      // As codes: 0 up, 1 held, 2 released.
      const auto state =
          static_cast<uint8_t>(bit == pc::mouse::leftButton ? ed.display.mouse.left : ed.display.mouse.right);
      const Button other = bit == pc::mouse::leftButton ? ed.display.mouse.right : ed.display.mouse.left;
      EXPECT_EQ(state, c.states[i]) << "poll " << i << " button " << int{bit};
      EXPECT_EQ(other, Button::up);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, ButtonStateTest,
    ::testing::Values(ButtonCase{"HeldThreePollsThenReleased", {true, true, true, false, false}, {1, 1, 1, 2, 0}},
                      ButtonCase{"ClickIsOnePollOfTwo", {false, true, false, false}, {0, 1, 2, 0}},
                      // Up and down again between two polls is never seen.
                      ButtonCase{"ReleaseAndPressBetweenPollsStaysHeld", {true, true}, {1, 1}},
                      ButtonCase{"PressRightAfterReleaseIsHeldAgain", {true, false, true}, {1, 2, 1}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(ButtonState, ReleaseBetweenPollsKeepsHeldThroughTheDriver) {
  pc::Machine machine{pc::MachineConfig{}};
  Display ed(machine);
  resetMouse(ed);
  machine.mouse().hostButtons(pc::mouse::leftButton);
  pollMouse(ed);
  machine.mouse().hostButtons(0);
  machine.mouse().hostButtons(pc::mouse::leftButton);
  pollMouse(ed);
  EXPECT_EQ(ed.display.mouse.left, Button::held);
}

struct KeyCase {
  const char* name;
  uint8_t ascii, scan;
  // For a key with a character this is its ASCII value ('A' gives 65); with ascii 0 the scan code
  // alone tells the key.
  int16_t code;
};

class KeyCodeTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyCodeTest, ReadsWithoutWaiting) {
  const auto& c = GetParam();
  pc::Machine machine{pc::MachineConfig{}};
  Display ed(machine);
  EXPECT_EQ(readKey(ed), 0);
  machine.keyboard().push(c.ascii, c.scan);
  EXPECT_EQ(readKey(ed), 1);
  EXPECT_EQ(lastKey(ed), c.code);
  EXPECT_EQ(readKey(ed), 0) << "an extended key is one key";
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyCodeTest,
                         ::testing::Values(KeyCase{"Letter", 'A', 0x1E, 65}, KeyCase{"UpArrow", 0, 0x48, keyUp},
                                           KeyCase{"CtrlZ", 26, 0x2C, keyCtrlZ}, KeyCase{"CtrlX", 24, 0x2D, keyCtrlX},
                                           KeyCase{"Delete", 0, 0x53, keyDelete}, KeyCase{"Return", 13, 0x1C, keyReturn}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Keyboard, FlushEmptiesTheTypeAhead) {
  pc::Machine machine{pc::MachineConfig{}};
  Display ed(machine);
  machine.keyboard().push('a', 0x1E);
  machine.keyboard().push('b', 0x30);
  flushKeyboard(ed);
  EXPECT_EQ(readKey(ed), 0);
}

TEST(CursorShape, EveryNumberedShapeReachesTheDriver) {
  pc::Machine machine{pc::MachineConfig{}};
  Display ed(machine);
  resetMouse(ed);
  for (int16_t n : {1, 2, 4, 5, 6, 7, 8, 9, 10}) {
    const CursorShape* s = cursorShape(n);
    ASSERT_NE(s, nullptr) << n;
    setCursorShape(ed, n);
    const pc::CursorImage& c = machine.mouse().cursor();
    EXPECT_EQ(c.hotX, s->hotX) << n;
    EXPECT_EQ(c.hotY, s->hotY) << n;
    for (int i = 0; i < 16; ++i) {
      EXPECT_EQ(c.screenMask[i], s->screenMask[i]) << n << " row " << i;
      EXPECT_EQ(c.cursorMask[i], s->cursorMask[i]) << n << " row " << i;
    }
    EXPECT_TRUE(machine.mouse().cursorVisible());
  }
}

TEST(CursorShape, NumbersWithoutAShapeLeaveTheCursor) {
  pc::Machine machine{pc::MachineConfig{}};
  Display ed(machine);
  resetMouse(ed);
  setCursorShape(ed, 2);
  for (int16_t n : {3, 0, 11, -1}) {
    EXPECT_EQ(cursorShape(n), nullptr);
    setCursorShape(ed, n);
    EXPECT_EQ(machine.mouse().cursor().hotX, 8) << n;
    EXPECT_EQ(machine.mouse().cursor().hotY, 14) << n;
  }
}

TEST(ConfineMouse, LimitsAndPosition) {
  pc::Machine machine{pc::MachineConfig{}};
  Display ed(machine);
  resetMouse(ed);
  confineMouse(ed, 8, 623, 40, 421, 100, 50, CursorShow::keep);
  EXPECT_EQ(machine.mouse().minX(), 8);
  EXPECT_EQ(machine.mouse().maxX(), 631);
  EXPECT_EQ(machine.mouse().minY(), 40);
  EXPECT_EQ(machine.mouse().maxY(), 461);
  pollMouse(ed);
  EXPECT_EQ(ed.display.mouse.x, 100);
  EXPECT_EQ(ed.display.mouse.y, 50);
  machine.mouse().hostMoveTo(700, 0);
  pollMouse(ed);
  EXPECT_EQ(ed.display.mouse.x, 631);
  EXPECT_EQ(ed.display.mouse.y, 40);
}

}  // namespace
}  // namespace tess
