#include "app/dispatch.h"

#include <gtest/gtest.h>

#include <string>

#include "app/main_loop.h"
#include "support/poll_script.h"
#include "display/geometry.h"
#include "support/editor_run.h"
#include "tools/area_editor.h"
#include "tools/circle.h"
#include "tools/drawing_settings.h"
#include "tools/fill.h"
#include "tools/line.h"
#include "tools/move_copy.h"
#include "tools/move_view.h"
#include "tools/pen.h"
#include "tools/spray.h"
#include "tools/text_tool.h"
#include "tools/tool_box.h"
#include "tools/transform.h"
#include "ui/icon_bar.h"
#include "ui/menus.h"
#include "ui/messages.h"

namespace tess {
namespace {

using testing::EditorRun;
using testing::PollScript;

constexpr uint8_t right = pc::mouse::rightButton;

class DispatchTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(run.start().has_value()) << run.host.console; }
  Editor& ed() { return *run.ed; }
  int iconX(int16_t icon) { return iconLeft(ed(), icon) + 18; }
  // Main-loop passes until the input is used up.
  void play(PollScript& script) {
    script.install(run);
    for (int guard = 0; !script.done() && guard < 1000; ++guard) mainLoopPass(ed());
    ASSERT_TRUE(script.done());
  }
  // Where the lists of the bar open, from the icon bar's left edge, written out
  // (not from the program's table: a list opened elsewhere is then missed).
  struct Place {
    int x, y;
  };
  static Place placeOf(int16_t menu) {
    switch (menu) {
      case menuFile:
        return {0, 32};
      case menuScan:
        return {35, 32};
      case menuScreen:
        return {70, 32};
      case menuPrint:
        return {105, 32};
      case menuFont:
        return {140, 32};
      case menuCut:
        return {210, 32};
      case menuCondense:
        return {280, 32};
      case menuTools:
        return {350, 32};
      case menuQuit:
        return {40, 70};
      default:
        ADD_FAILURE() << "no place for list " << menu;
        return {};
    }
  }
  // A point on item i of a list opened from the bar: its line starts 2 + 10 i rows down.
  static void clickItem(PollScript& s, Editor& e, int16_t menu, int i) {
    const Place p = placeOf(menu);
    s.click(e.display.layout.iconBarLeft + p.x + 40, p.y + 2 + 10 * i + 4);
  }
  static void dismiss(PollScript& s, Editor& e, int16_t menu) {
    const Place p = placeOf(menu);
    s.click(e.display.layout.iconBarLeft + p.x + 40, p.y + 6, right);
  }
  bool white(int16_t x, int16_t y) { return getPixel(ed(), x, y) == 1; }

  EditorRun run;
};

struct HoverCase {
  const char* name;
  int16_t icon;
  int16_t y;
  const char* message;
};

// DispatchTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base. The other parameterised fixtures
// here are built the same way.
class HoverTest : public DispatchTest, public ::testing::WithParamInterface<HoverCase> {};

TEST_P(HoverTest, NamesTheIcon) {
  const HoverCase& c = GetParam();
  PollScript script;
  script.move(iconX(c.icon), c.y);
  play(script);
  EXPECT_STREQ(ed().app.status.lastText, c.message);
  EXPECT_EQ(ed().app.tool.trackHandler, penTrack) << "a hover runs nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Icons, HoverTest,
    ::testing::Values(
        HoverCase{"File", 0, 15, "Disk I/O operations"}, HoverCase{"Scan", 1, 15, "Scanning image"},
        HoverCase{"Screen", 2, 15, "Screen operations"}, HoverCase{"Print", 3, 15, "Print image data"},
        HoverCase{"Text", 4, 15, "Text entry"}, HoverCase{"AreaEdit", 5, 15, "Area editing"},
        HoverCase{"Cut", 6, 15, "Cutting image"}, HoverCase{"Rotate", 7, 15, "Rotate image"},
        HoverCase{"Condense", 8, 15, "Condense image"}, HoverCase{"MoveView", 9, 15, "Move screen data"},
        HoverCase{"Tools", 10, 15, "Graphic tools"},
        HoverCase{"WidthDownToRow17", 11, 17, "Click LB to define line width"},
        HoverCase{"ColourBelowRow17", 11, 18, "Click LB to select color"},
        HoverCase{"Pattern", 12, 15, "Click LB to select default pattern,RB to define box style"}),
    [](const auto& p) { return std::string(p.param.name); });

struct WidthColourCase {
  const char* name;
  int widthClicks;
  int colourClicks;
  int16_t colourRow;  // the row of the colour clicks
  uint8_t width;
  uint8_t colour;
};

class WidthColourTest : public DispatchTest, public ::testing::WithParamInterface<WidthColourCase> {};

TEST_P(WidthColourTest, CyclesTheWidthAndTogglesTheColour) {
  const WidthColourCase& c = GetParam();
  PollScript script;
  for (int i = 0; i < c.widthClicks; ++i) script.click(iconX(iconWidthColour), 8);
  for (int i = 0; i < c.colourClicks; ++i) script.click(iconX(iconWidthColour), c.colourRow);
  play(script);
  EXPECT_EQ(ed().tools.lineWidth, c.width);
  // As colour codes: 1 black, 0 white.
  EXPECT_EQ(static_cast<uint8_t>(ed().tools.selectedColour), c.colour);
  EXPECT_EQ(static_cast<uint8_t>(ed().app.drawColour), c.colour);
  // The sample: lineWidth white rows around row 10 on black.
  const int16_t x = iconLeft(ed(), iconWidthColour);
  int whiteRows = 0;
  for (int16_t y = 4; y <= 15; ++y) {
    const bool rowWhite = white(static_cast<int16_t>(x + 9), y);
    whiteRows += rowWhite ? 1 : 0;
    EXPECT_EQ(white(static_cast<int16_t>(x + 29), y), rowWhite) << y;
    EXPECT_FALSE(white(static_cast<int16_t>(x + 8), y)) << y;
  }
  EXPECT_EQ(whiteRows, c.width);
  EXPECT_TRUE(white(static_cast<int16_t>(x + 9), 10));
  EXPECT_EQ(white(static_cast<int16_t>(x + 18), 24), c.colour == 0) << "the swatch shows the colour";
  EXPECT_TRUE(white(static_cast<int16_t>(x + 6), 24)) << "the swatch keeps its frame";
  EXPECT_EQ(ed().app.tool.trackHandler, penTrack);
}

// A click on row 17 already switches the colour, whereas a hover on row 17 still names the width.
// The two borders differ by one row, and both tables hold their side of it.
INSTANTIATE_TEST_SUITE_P(Cases, WidthColourTest,
                         ::testing::Values(WidthColourCase{"OneClick", 1, 0, 20, 2, 1},
                                           WidthColourCase{"SixClicksIsSeven", 6, 0, 20, 7, 1},
                                           WidthColourCase{"SevenClicksBackToOne", 7, 0, 20, 1, 1},
                                           WidthColourCase{"WhiteFromRow17", 3, 1, 17, 4, 0},
                                           WidthColourCase{"TwiceIsBlackAgain", 0, 2, 25, 1, 1}),
                         [](const auto& p) { return std::string(p.param.name); });

struct ToolCase {
  const char* name;
  int item;  // in the Tools list; -1 dismisses it
  TrackHandler track;
  LeaveHandler leave;
  int16_t prompt;
  int16_t cursor;
  uint8_t boxInk;
  // One bit for each item, 1 << item: Spray is item 4 and gives 16. Dismissing the list gives the
  // Pen's 1.
  uint8_t activeItem;
};

class ToolsMenuTest : public DispatchTest, public ::testing::WithParamInterface<ToolCase> {};

TEST_P(ToolsMenuTest, InstallsTheTool) {
  const ToolCase& c = GetParam();
  ed().tools.boxInkFlag = true;
  // As the Line tool leaves them just after a segment.
  ed().app.toolIdle = false;
  ed().app.feedbackX = -1;
  PollScript script;
  script.click(iconX(iconTools), 15);
  if (c.item < 0)
    dismiss(script, ed(), menuTools);
  else
    clickItem(script, ed(), menuTools, c.item);
  play(script);
  const AppState& a = ed().app;
  EXPECT_EQ(a.tool.trackHandler, c.track);
  EXPECT_EQ(a.tool.leaveHandler, c.leave);
  EXPECT_EQ(a.toolPrompt, c.prompt);
  EXPECT_EQ(a.toolCursorShape, c.cursor);
  EXPECT_EQ(ed().tools.boxInkFlag, c.boxInk);
  EXPECT_EQ(ed().tools.activeToolItem, c.activeItem);
  EXPECT_TRUE(a.toolIdle) << "a chosen tool starts idle";
  EXPECT_NE(a.feedbackX, -1) << "so that leaving the area calls the new tool's leaveHandler";
  EXPECT_EQ(a.highlightedIcon, iconTools);
  EXPECT_TRUE(a.repromptOnEntry);
  const pc::MouseDriver& mouse = run.machine->mouse();
  EXPECT_EQ(mouse.minX(), 0);
  EXPECT_EQ(mouse.maxX(), 639);
  EXPECT_EQ(mouse.minY(), 0);
  EXPECT_EQ(mouse.maxY(), 479);
}

// The prompts follow the order of the list, 27 + item, so Fill, item 6, has 33. Dismissing the
// list gives the same values as picking the Pen.
INSTANTIATE_TEST_SUITE_P(Tools, ToolsMenuTest,
                         ::testing::Values(ToolCase{"Pen", 0, penTrack, emptyLeave, 27, 2, 0, 1},
                                           ToolCase{"Eraser", 1, boxStampTrack, toolBoxLeave, 28, 1, 1, 2},
                                           ToolCase{"Line", 2, lineTrack, lineLeave, 29, 6, 0, 4},
                                           ToolCase{"Rectangle", 3, boxStampTrack, toolBoxLeave, 30, 1, 1, 8},
                                           ToolCase{"Spray", 4, sprayTrack, emptyLeave, 31, 5, 0, 16},
                                           ToolCase{"Circle", 5, circleTrack, ellipseLeave, 32, 1, 0, 32},
                                           ToolCase{"Fill", 6, fillTrack, nullptr, 33, 10, 0, 64},
                                           ToolCase{"NoChoiceIsThePen", -1, penTrack, emptyLeave, 27, 2, 0,
                                                    1}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(DispatchTest, FillTurnsAFrameOnlyBoxStyleIntoAPattern) {
  PollScript script;
  script.click(iconX(iconTools), 15);
  clickItem(script, ed(), menuTools, 6);
  play(script);
  // The style is 0 until something changes it, and the script never touches the pattern icon, so
  // the step to 1 comes from choosing Fill.
  EXPECT_EQ(ed().tools.boxStyle, 1);
}

TEST_F(DispatchTest, SprayStartsWithItsPositionOffTheArea) {
  ed().app.feedbackY = -1;
  PollScript script;
  script.click(iconX(iconTools), 15);
  clickItem(script, ed(), menuTools, 4);
  play(script);
  // The value is 1 and not -1, in keeping with the rule the Tools cases check for each choice.
  EXPECT_EQ(ed().app.feedbackX, 1);
  EXPECT_EQ(ed().tools.sprayCounter, 0);
}

// Icons whose list is dismissed, and icons that install a tool at once.
struct IconCase {
  const char* name;
  int16_t icon;
  int16_t menu;  // -1: no list
  TrackHandler track;
  int16_t prompt;
  int16_t cursor;
  int16_t highlighted;
};

class IconCommandTest : public DispatchTest, public ::testing::WithParamInterface<IconCase> {};

TEST_P(IconCommandTest, LeavesTheToolAndHighlight) {
  const IconCase& c = GetParam();
  PollScript script;
  script.click(iconX(c.icon), 15);
  if (c.menu >= 0) dismiss(script, ed(), c.menu);
  play(script);
  const AppState& a = ed().app;
  EXPECT_EQ(a.tool.trackHandler, c.track);
  EXPECT_EQ(a.toolPrompt, c.prompt);
  EXPECT_EQ(a.toolCursorShape, c.cursor);
  EXPECT_EQ(a.highlightedIcon, c.highlighted);
  EXPECT_TRUE(a.toolIdle);
  EXPECT_TRUE(a.running);
  EXPECT_EQ(run.machine->mouse().hideCounter(), 0) << "the cursor is shown once the command is over";
  // Exactly one icon is inverted: the highlighted one.
  for (int16_t i = 0; i <= iconTools; ++i)
    EXPECT_EQ(white(static_cast<int16_t>(iconLeft(ed(), i) + 4), 4), i == c.highlighted) << i;
}

// Dismissing a list normally falls back to the Pen: prompt 27, cursor 2 and the Tools icon
// highlighted. The font list is the exception, since the text tool is installed even when no font
// is picked.
INSTANTIATE_TEST_SUITE_P(
    Icons, IconCommandTest,
    ::testing::Values(IconCase{"FileDismissed", iconFile, menuFile, penTrack, 27, 2, iconTools},
                      IconCase{"ScanDismissed", iconScan, menuScan, penTrack, 27, 2, iconTools},
                      IconCase{"ScreenDismissed", iconScreen, menuScreen, penTrack, 27, 2, iconTools},
                      IconCase{"PrintDismissed", iconPrint, menuPrint, penTrack, 27, 2, iconTools},
                      IconCase{"TextWithTheFontListDismissed", iconText, menuFont, textTrack, 22, 1,
                               iconText},
                      IconCase{"AreaEdit", iconAreaEdit, -1, areaEditTrack, 23, 1, iconAreaEdit},
                      IconCase{"CutDismissed", iconCut, menuCut, penTrack, 27, 2, iconTools},
                      IconCase{"Rotate", iconRotate, -1, transformTrack, 25, 1, iconRotate},
                      IconCase{"CondenseDismissed", iconCondense, menuCondense, penTrack, 27, 2, iconTools},
                      IconCase{"MoveView", iconMoveView, -1, moveViewTrack, 26, 4, iconMoveView}),
    [](const auto& p) { return std::string(p.param.name); });

struct CutCase {
  const char* name;
  int item;
  TrackHandler track;
  CutMode moveMode;
  TransformMode transformMode;
  int16_t prompt;
};

class CutMenuTest : public DispatchTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(CutMenuTest, InstallsTheCutTool) {
  const CutCase& c = GetParam();
  PollScript script;
  script.click(iconX(iconCut), 15);
  clickItem(script, ed(), menuCut, c.item);
  play(script);
  EXPECT_EQ(ed().app.tool.trackHandler, c.track);
  EXPECT_EQ(ed().app.toolPrompt, c.prompt);
  EXPECT_EQ(ed().tools.toolBoxWidth, 16);
  // Move and Copy share moveCopyTrack and differ only in moveMode, 1 or 0. The mirrors and Scale
  // share transformTrack and are told apart by the letter in transformMode, so the handler alone
  // would not prove the right item was taken.
  if (c.track == moveCopyTrack)
    EXPECT_EQ(ed().tools.moveMode, c.moveMode);
  else
    EXPECT_EQ(ed().tools.transformMode, c.transformMode);
  EXPECT_EQ(ed().app.highlightedIcon, iconCut);
}

INSTANTIATE_TEST_SUITE_P(Items, CutMenuTest,
                         ::testing::Values(CutCase{"Move", 0, moveCopyTrack, CutMode::move, TransformMode::rotate, 24},
                                           CutCase{"Copy", 1, moveCopyTrack, CutMode::copy, TransformMode::rotate, 24},
                                           CutCase{"HorizontalMirror", 2, transformTrack, CutMode::copy, TransformMode::mirrorHorizontal, 62},
                                           CutCase{"VerticalMirror", 3, transformTrack, CutMode::copy, TransformMode::mirrorVertical, 61},
                                           CutCase{"Scale", 4, transformTrack, CutMode::copy, TransformMode::scale, 63}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(DispatchTest, QuitConfirmedEndsTheMainLoop) {
  PollScript script;
  script.click(iconX(iconFile), 15);
  clickItem(script, ed(), menuFile, 5);
  clickItem(script, ed(), menuQuit, 0);
  play(script);
  EXPECT_FALSE(ed().app.running);
}

TEST_F(DispatchTest, RightClicksOnlyReachThePatternIcon) {
  const uint8_t width = ed().tools.lineWidth;
  const Ink colour = ed().tools.selectedColour;
  PollScript script;
  for (int16_t i = 0; i <= iconWidthColour; ++i) script.click(iconX(i), 12, right);
  play(script);
  EXPECT_EQ(ed().tools.lineWidth, width);
  EXPECT_EQ(ed().tools.selectedColour, colour);
  EXPECT_EQ(ed().app.highlightedIcon, iconTools);
  EXPECT_EQ(ed().tools.boxStyle, 0);
  PollScript pattern;
  pattern.click(iconX(iconPattern), 12, right);
  play(pattern);
  EXPECT_EQ(ed().tools.boxStyle, 1);
}

TEST_F(DispatchTest, MoveViewBookmarksTheViewWhenChosen) {
  // Two different values other than zero, so that a bookmark left unset or with x and y swapped
  // would fail.
  ed().display.viewport.originX = 160;
  ed().display.viewport.originY = 90;
  PollScript script;
  script.click(iconX(iconMoveView), 15);
  play(script);
  EXPECT_EQ(ed().display.viewport.viewBookmark.x, 160);
  EXPECT_EQ(ed().display.viewport.viewBookmark.y, 90);
}

}  // namespace
}  // namespace tess
