#include "app/main_loop.h"
#include "tools/drawing_settings.h"
#include "ui/poll_input.h"
#include "ui/program_end.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/editor_run.h"
#include "display/geometry.h"
#include "display/page.h"
#include "display/undo.h"
#include "display/viewport.h"
#include "pc/dos.h"
#include "tools/move_view.h"
#include "tools/pen.h"

namespace tess {
namespace {

using testing::EditorRun;

constexpr uint8_t left = pc::mouse::leftButton;

class MainLoopTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(run.start().has_value()) << run.host.console; }

  Editor& ed() { return *run.ed; }
  void pass(int x, int y, uint8_t buttons = 0) {
    run.mouse(x, y, buttons);
    mainLoopPass(ed());
  }
  void click(int x, int y) {
    pass(x, y, left);
    pass(x, y, 0);
  }
  // The drawing area's screen bytes, row after row.
  std::vector<uint8_t> drawingArea() const { return run.drawingArea(); }
  bool pixelBlack(int16_t x, int16_t y) {
    const PixelAddress a = pixelAddress(ed().display, x, y);
    return (run.machine->memory().read8(a.segment, a.offset) & (1 << a.bit)) == 0;
  }
  // Takes page coordinates and reads the work page, not video memory. The leftmost pixel of a byte
  // is its high bit: x = 292 is byte 36 with mask 0x80 >> 4 = 0x08. A clear bit is black.
  bool pagePixelBlack(int16_t x, int16_t y) {
    const uint32_t at = pageRow(ed().display.work, y).linear() + static_cast<uint32_t>(x / 8);
    return (run.machine->memory().read8(at) & (0x80 >> (x % 8))) == 0;
  }
  // The first pass hovers at the start without a button, so that the second one brings a new press
  // inside the drawing area.
  void penStroke(int x1, int y1, int x2, int y2) {
    pass(x1, y1);
    pass(x1, y1, left);
    pass(x2, y2, left);
    pass(x2, y2);
  }

  EditorRun run;
};

TEST_F(MainLoopTest, LogoClicksUndoThenRedoAPenStroke) {
  const std::vector<uint8_t> blank = drawingArea();
  penStroke(100, 100, 200, 150);
  const std::vector<uint8_t> drawn = drawingArea();
  ASSERT_NE(drawn, blank);
  EXPECT_TRUE(pixelBlack(100, 100));
  EXPECT_TRUE(ed().app.undoArmed);

  click(50, 10);
  EXPECT_EQ(drawingArea(), blank);
  EXPECT_FALSE(ed().app.undoArmed);
  click(50, 10);
  EXPECT_EQ(drawingArea(), drawn);
  EXPECT_TRUE(ed().app.undoArmed);
}

TEST_F(MainLoopTest, RedoAfterTheUndoBufferWasBorrowedPaintsNothing) {
  penStroke(100, 100, 200, 150);
  click(50, 10);
  const std::vector<uint8_t> undone = drawingArea();
  // A menu saves the screen under it at the start of the UndoBuffer.
  run.machine->memory().fill(pc::Memory::linear(ed().display.work.undoBuffer, 0), 0x00, 4000);
  click(50, 10);
  EXPECT_EQ(drawingArea(), undone);
  EXPECT_TRUE(ed().app.undoArmed);
}

TEST_F(MainLoopTest, HidingTheStatusLineKeepsEditsAndTheUndoArea) {
  const int16_t shownBottom = ed().display.layout.drawBottom;
  penStroke(300, shownBottom - 2, 320, shownBottom - 2);
  click(600, 15);  // readout box
  EXPECT_FALSE(ed().app.statusLineShown);
  EXPECT_EQ(ed().display.layout.drawBottom, ed().display.layout.maxY - 5);
  EXPECT_TRUE(pagePixelBlack(300 - 8, shownBottom - 2 - 40));

  // An edit in the rows the status box will cover again, then the box comes back.
  const auto low = static_cast<int16_t>(ed().display.layout.maxY - 6);
  penStroke(400, low, 420, low);
  click(600, 15);
  EXPECT_TRUE(ed().app.statusLineShown);
  EXPECT_EQ(ed().display.layout.drawBottom, shownBottom);
  EXPECT_TRUE(pagePixelBlack(400 - 8, low - 40));
  EXPECT_TRUE(ed().app.undoArmed);
}

TEST_F(MainLoopTest, RestoreUndoNeverPaintsRowsItDidNotSave) {
  click(600, 15);  // hidden: the area is 13 rows taller
  penStroke(100, 100, 200, 100);
  click(600, 15);  // shown again
  const int16_t bottom = ed().display.layout.drawBottom;
  saveUndo(ed());
  EXPECT_EQ(ed().display.undoRows, bottom - 40 + 1);
  ed().app.statusLineShown = false;
  setDrawingAreaBottom(ed());
  const uint8_t below = run.screenByte(static_cast<uint16_t>(80 * (bottom + 5) + 10));
  run.machine->memory().write8(ed().display.geometry.segment, static_cast<uint16_t>(80 * (bottom + 5) + 10),
                               static_cast<uint8_t>(~below));
  EXPECT_EQ(restoreUndo(ed()), 1);
  EXPECT_EQ(run.screenByte(static_cast<uint16_t>(80 * (bottom + 5) + 10)), static_cast<uint8_t>(~below));
}

TEST_F(MainLoopTest, CtrlXInANestedPollingLoopEndsTheProgram) {
  // As if the program had been started from drive A:.
  ed().app.startDrive = 0;
  // Character 24 is Ctrl-X. The plain letter goes first, so that the ending key is not the first
  // one waiting.
  run.machine->keyboard().push('a', 0x1E);
  run.machine->keyboard().push(24, 0x2D);
  int polls = 0;
  try {
    // pollInput ends the program by throwing, so the counter holds the calls that returned; the
    // limit of 10 stops a loop that would otherwise spin for ever.
    for (;;) {
      pollInput(ed());
      ASSERT_LT(++polls, 10);
    }
  } catch (const pc::ProgramExit& e) {
    EXPECT_EQ(e.code, exitNormal);
  }
  EXPECT_EQ(polls, 1) << "the first key is dropped, the second ends";
  // The BIOS keeps the current video mode at 0x40:0x49, so this shows that the mode of the start
  // is back. The drive goes back to A: because startDrive is 0.
  EXPECT_EQ(run.machine->memory().read8(0x40, 0x49), run.startMode);
  EXPECT_EQ(run.machine->dos().currentDrive(), 'A');
  EXPECT_EQ(run.host.events.back(), "exit 0");
}

TEST_F(MainLoopTest, CtrlXIsLeftAloneWhileTheKeyboardIsCaptured) {
  ed().app.keyboardCaptured = true;
  run.machine->keyboard().push(24, 0x2D);
  EXPECT_NO_THROW(pollInput(ed()));
  EXPECT_TRUE(run.machine->keyboard().available());
}

// Records what a leave handler was given.
struct LeaveSpy {
  // The leave handler is a plain function with no object to write to, so the record is static. It
  // outlives a test, and a test that uses it must set calls to 0 first.
  static inline int calls = 0;
  static inline std::vector<int16_t> args;
  static void leave(Editor&, int16_t a, int16_t b, int16_t c, int16_t d, int16_t e, int16_t f) {
    ++calls;
    args = {a, b, c, d, e, f};
  }
};

struct LeaveCase {
  const char* name;
  bool hasLeave;
  uint8_t toolIdle;
  // -1 means that no feedback is drawn; the handler is then not called even for a busy tool.
  int16_t feedbackX;
  int calls;
  uint8_t idleAfter;
};

class LeaveTest : public MainLoopTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveTest, LeavingTheDrawingArea) {
  const auto& c = GetParam();
  LeaveSpy::calls = 0;
  ed().app.tool = {penTrack, c.hasLeave ? LeaveSpy::leave : nullptr};
  ed().app.toolIdle = c.toolIdle;
  ed().app.anchorX = 11;
  ed().app.anchorY = 12;
  ed().app.feedbackX = c.feedbackX;
  ed().app.feedbackY = 14;
  leaveDrawingArea(ed());
  EXPECT_EQ(LeaveSpy::calls, c.calls);
  if (c.calls) {
    // The anchor comes first, then the feedback point. Without a call args may still hold an
    // earlier test's values, so it is compared just when a call is expected.
    EXPECT_EQ(LeaveSpy::args, (std::vector<int16_t>{11, 12, c.feedbackX, 14, 1, 1}));
  }
  EXPECT_EQ(ed().app.toolIdle, c.idleAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, LeaveTest,
                         ::testing::Values(LeaveCase{"BusyToolRemovesItsFeedback", true, 0, 13, 1, 1},
                                           LeaveCase{"IdleToolIsLeftAlone", true, 1, 13, 0, 1},
                                           LeaveCase{"NothingDrawnStillMakesIdle", true, 0, -1, 0, 1},
                                           LeaveCase{"NoHandlerMakesIdle", false, 0, 13, 0, 1}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(MainLoopTest, TheReadoutBoxDoesNotLeaveTheDrawingArea) {
  LeaveSpy::calls = 0;
  ed().app.tool = {penTrack, LeaveSpy::leave};
  ed().app.toolIdle = false;
  pass(600, 15);
  EXPECT_EQ(LeaveSpy::calls, 0);
  EXPECT_FALSE(ed().app.toolIdle);
  pass(300, 35);  // between the bar and the drawing area
  EXPECT_EQ(LeaveSpy::calls, 1);
  EXPECT_TRUE(ed().app.toolIdle);
}

struct ClampCase {
  const char* name;
  int x;
  int16_t seen;
};

class DrawingRowsClampTest : public MainLoopTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(DrawingRowsClampTest, BringsXIntoTheArea) {
  // Row 200 lies within the drawing area, where x is kept from 8 to 631. Past the right edge the
  // result is 630, although 631 itself is let through.
  pass(GetParam().x, 200);
  EXPECT_EQ(ed().display.mouse.x, GetParam().seen);
}

INSTANTIATE_TEST_SUITE_P(Cases, DrawingRowsClampTest,
                         ::testing::Values(ClampCase{"LeftOfTheArea", 3, 8}, ClampCase{"RightEdgeStays", 631, 631},
                                           ClampCase{"RightOfTheAreaIsEdgeMinusOne", 636, 630}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(MainLoopTest, ToolShapeOnEntryAndArrowInTheBars) {
  pass(300, 200);
  EXPECT_EQ(ed().app.currentCursorShape, 2);
  EXPECT_EQ(run.machine->mouse().cursor().hotY, 14);
  pass(300, 10);  // icon bar
  EXPECT_EQ(ed().app.currentCursorShape, 1);
  EXPECT_TRUE(ed().app.arrowSet);
  EXPECT_EQ(run.machine->mouse().cursor().hotY, 0);
  pass(300, 200);
  EXPECT_FALSE(ed().app.arrowSet);
}

class MoveViewTest : public MainLoopTest {
 protected:
  // Starts away from the page's edges so that a drag can move the view either way, and puts the
  // bookmark at the same place as a known target for the logo.
  void SetUp() override {
    MainLoopTest::SetUp();
    ed().display.viewport.originX = 320;
    ed().display.viewport.originY = 200;
    showViewport(ed());
    ed().app.tool = {moveViewTrack, nullptr};
    ed().display.viewport.viewBookmark = {320, 200};
  }
  void drag(int x1, int y1, int x2, int y2) {
    pass(x1, y1);
    pass(x1, y1, left);
    pass(x2, y2, left);
    pass(x2, y2);
  }
};

struct DragCase {
  const char* name;
  int x1, y1, x2, y2;
  int16_t originX, originY;
};

class MoveViewDragTest : public MoveViewTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(MoveViewDragTest, MovesThePageWithTheCursor) {
  const auto& c = GetParam();
  drag(c.x1, c.y1, c.x2, c.y2);
  EXPECT_EQ(ed().display.viewport.originX, c.originX);
  EXPECT_EQ(ed().display.viewport.originY, c.originY);
}

// The origin moves against the cursor. Across, it is rounded up to a whole byte: 3 to the right
// gives 317, then 320; 3 to the left gives 323, then 328; 100 to the right gives 220, then 224.
// Down, it is exact: 200 - 50 = 150.
INSTANTIATE_TEST_SUITE_P(Drags, MoveViewDragTest,
                         ::testing::Values(DragCase{"ThreeRightKeepsOrigin", 300, 200, 303, 200, 320, 200},
                                           DragCase{"ThreeLeftIsOneByte", 300, 200, 297, 200, 328, 200},
                                           DragCase{"RightShowsMoreOfTheLeft", 300, 200, 400, 200, 224, 200},
                                           DragCase{"LeftRoundsAwayFromZero", 300, 200, 200, 200, 424, 200},
                                           DragCase{"DownShowsMoreOfTheTop", 300, 200, 300, 250, 320, 150},
                                           DragCase{"NotPastTheLeftEdge", 100, 200, 500, 200, 0, 200},
                                           DragCase{"NotPastTheTopEdge", 300, 100, 300, 400, 320, 0},
                                           // 1264 - 78 * 8 on VGA.
                                           DragCase{"NotPastTheRightEdge", 630, 200, 50, 200, 640, 200}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(MoveViewTest, NotPastTheBottom) {
  ed().display.viewport.originY = 700;
  drag(300, 400, 300, 100);
  // The tool stops at 1242 - (bottom - top); the window of 422 rows then ends on the
  // last page row.
  EXPECT_EQ(ed().display.viewport.originY, 1242 - 422);
}

TEST_F(MoveViewTest, LogoJumpsBetweenTheViewAndTheBookmark) {
  drag(300, 200, 200, 150);
  // 320 + 100 = 420 is rounded up to 424, and 200 + 50 = 250. The second logo click must come back
  // here, so the first one has to store the view it leaves.
  ASSERT_EQ(ed().display.viewport.originX, 424);
  ASSERT_EQ(ed().display.viewport.originY, 250);
  click(50, 10);
  EXPECT_EQ(ed().display.viewport.originX, 320);
  EXPECT_EQ(ed().display.viewport.originY, 200);
  click(50, 10);
  EXPECT_EQ(ed().display.viewport.originX, 424);
  EXPECT_EQ(ed().display.viewport.originY, 250);
}

TEST_F(MoveViewTest, ScreenEditsReachThePageBeforeTheViewMoves) {
  ed().app.tool = {penTrack, emptyLeave};
  penStroke(100, 100, 140, 100);
  ed().app.tool = {moveViewTrack, nullptr};
  click(50, 10);
  // Screen point (100, 100) under the origin (320, 200) is page point (412, 260).
  EXPECT_TRUE(pagePixelBlack(320 + 100 - 8, 200 + 100 - 40));
}

}  // namespace
}  // namespace tess
