#include "tools/pen.h"

#include <gtest/gtest.h>

#include "support/editor_run.h"
#include "display/geometry.h"
#include "display/input.h"
#include "display/viewport.h"

namespace tess {
namespace {

using testing::EditorRun;

// The pen called as the main loop calls it, one poll per call.
class PenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(run.start().has_value()) << run.host.console;
    ed().app.undoArmed = false;
  }
  Editor& ed() { return *run.ed; }
  void poll(int x, int y, uint8_t buttons) {
    run.mouse(x, y, buttons);
    pollMouse(ed());
    penTrack(ed());
  }
  bool black(int16_t x, int16_t y) {
    const PixelAddress a = pixelAddress(ed().display, x, y);
    return (run.machine->memory().read8(a.segment, a.offset) & (1 << a.bit)) == 0;
  }
  int blackPixels() {
    int n = 0;
    const ScreenLayout& l = ed().display.layout;
    for (int16_t y = l.drawTop; y <= l.drawBottom; ++y)
      for (int16_t x = l.drawLeft; x <= l.drawRight; ++x) n += black(x, y);
    return n;
  }
  EditorRun run;
};

TEST_F(PenTest, ClickWithoutMovingDrawsNothing) {
  poll(200, 200, pc::mouse::leftButton);
  poll(200, 200, 0);
  EXPECT_EQ(blackPixels(), 0);
  EXPECT_TRUE(ed().app.toolIdle);
}

TEST_F(PenTest, LeftStrokeIsBlackAndArmsTheUndo) {
  poll(100, 100, pc::mouse::leftButton);
  EXPECT_FALSE(ed().app.toolIdle);
  EXPECT_FALSE(ed().app.undoArmed) << "the first pass only starts the stroke";
  poll(110, 100, pc::mouse::leftButton);
  poll(110, 105, 0);
  EXPECT_TRUE(ed().app.undoArmed);
  EXPECT_TRUE(ed().app.toolIdle);
  for (int16_t x = 100; x <= 110; ++x) EXPECT_TRUE(black(x, 100)) << x;
  for (int16_t y = 100; y <= 105; ++y) EXPECT_TRUE(black(110, y)) << y;
  EXPECT_EQ(blackPixels(), 11 + 5);
}

TEST_F(PenTest, RightButtonDrawsTheOtherColour) {
  // Black ground first, then a right-button stroke over it in white.
  poll(100, 100, pc::mouse::leftButton);
  poll(140, 100, pc::mouse::leftButton);
  poll(140, 100, 0);
  poll(100, 100, pc::mouse::rightButton);
  EXPECT_EQ(ed().app.drawColour, Ink::white);
  poll(120, 100, pc::mouse::rightButton);
  poll(120, 100, 0);
  EXPECT_EQ(ed().app.drawColour, Ink::black);
  EXPECT_EQ(ed().tools.selectedColour, Ink::black);
  for (int16_t x = 100; x <= 120; ++x) EXPECT_FALSE(black(x, 100)) << x;
  EXPECT_TRUE(black(121, 100));
}

TEST_F(PenTest, StaysInsideTheDrawingArea) {
  // The brush narrows to right edge - x, so that a segment ending on the edge itself
  // paints nothing and one ending a pixel before it paints one pixel wide.
  poll(620, 200, pc::mouse::leftButton);
  poll(631, 200, pc::mouse::leftButton);
  EXPECT_EQ(blackPixels(), 0);
  poll(630, 201, pc::mouse::leftButton);
  poll(630, 201, 0);
  EXPECT_TRUE(black(630, 201));
  EXPECT_TRUE(black(631, 200));
  EXPECT_FALSE(black(632, 200));
}

}  // namespace
}  // namespace tess
