#include "app/startup.h"

#include <gtest/gtest.h>

#include "support/editor_run.h"
#include "app/main_loop.h"
#include "display/adapter.h"
#include "display/page.h"
#include "ui/program_end.h"

namespace tess {
namespace {

using testing::EditorRun;

struct FatalCase {
  const char* name;
  pc::AdapterKind adapter;
  bool mouse;
  uint32_t freeMemoryKb;  // 0: all
  std::string_view message;
};

class FatalStartTest : public ::testing::TestWithParam<FatalCase> {};

// The bell, then the one message without a line end, with the text mode of the start
// back on the screen.
TEST_P(FatalStartTest, BellThenOneMessage) {
  const auto& c = GetParam();
  EditorRun run(c.adapter);
  run.config.mouseInstalled = c.mouse;
  run.config.freeMemoryKb = c.freeMemoryKb;
  const auto code = run.start();
  ASSERT_TRUE(code.has_value());
  EXPECT_EQ(*code, exitStartupFailed);
  // The whole console is compared, so a second message from a later check would fail the test as
  // well.
  EXPECT_EQ(run.host.console, "\a" + std::string(c.message));
  EXPECT_EQ(readVideoMode(*run.machine) & 0xFF, run.startMode);
  EXPECT_EQ(run.ed->display.work.segment, 0) << "WorkMemory released";
}

// Cases with more than one fault fix the order of the checks: mouse, then memory, then video mode.
// Both 300 and 351 KB are too little for the 352 KB block.
INSTANTIATE_TEST_SUITE_P(
    Order, FatalStartTest,
    ::testing::Values(
        FatalCase{"NoMouseBeatsNoMemoryAndWrongMode", pc::AdapterKind::vgaMono, false, 300, noMouseMessage},
        FatalCase{"NoMouse", pc::AdapterKind::vga, false, 0, noMouseMessage},
        FatalCase{"NoMemoryBeatsWrongMode", pc::AdapterKind::vgaMono, true, 300, noMemoryMessage},
        FatalCase{"NoMemory", pc::AdapterKind::ega, true, 351, noMemoryMessage},
        FatalCase{"VgaOnMonochromeMonitor", pc::AdapterKind::vgaMono, true, 0, wrongModeMessage},
        FatalCase{"EgaOnMonochromeMonitor", pc::AdapterKind::egaMono, true, 0, wrongModeMessage}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(FatalStart, MissingInterfaceFont) {
  EditorRun run;
  run.config.dataDir.clear();  // only the empty C: folder
  const auto code = run.start();
  ASSERT_TRUE(code.has_value());
  EXPECT_EQ(*code, exitStartupFailed);
  EXPECT_EQ(run.host.console, "\a" + std::string(noInterfaceFontMessage));
  EXPECT_EQ(readVideoMode(*run.machine) & 0xFF, run.startMode);
}

TEST(FatalStart, JustEnoughMemoryStarts) {
  EditorRun run;
  run.config.freeMemoryKb = 353;  // the 352 KB block and its arena header
  EXPECT_FALSE(run.start().has_value());
  EXPECT_NE(run.ed->display.work.segment, 0);
}

struct LayoutCase {
  const char* name;
  pc::AdapterKind installed;
  const char* argument;
  uint16_t adapter;
  uint8_t scannerModel;
  int16_t maxX, maxY, iconBarLeft, iconBarRight, readoutLeft, drawRight, drawBottom;
  int16_t overviewRowFactor;
};

class StartLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(StartLayoutTest, RegionsPerAdapter) {
  const auto& c = GetParam();
  EditorRun run(c.installed, c.argument);
  ASSERT_FALSE(run.start().has_value()) << run.host.console;
  const Editor& ed = *run.ed;
  const ScreenLayout& l = ed.display.layout;
  EXPECT_EQ(ed.display.adapter, c.adapter);
  EXPECT_EQ(ed.app.scannerModel, c.scannerModel);
  EXPECT_EQ(l.maxX, c.maxX);
  EXPECT_EQ(l.maxY, c.maxY);
  EXPECT_EQ(l.iconBarLeft, c.iconBarLeft);
  EXPECT_EQ(l.iconBarRight, c.iconBarRight);
  EXPECT_EQ(l.readoutLeft, c.readoutLeft);
  EXPECT_EQ(l.drawLeft, 8);
  EXPECT_EQ(l.drawTop, 40);
  EXPECT_EQ(l.drawRight, c.drawRight);
  EXPECT_EQ(l.drawBottom, c.drawBottom);
  EXPECT_EQ(ed.app.overviewRowFactor, c.overviewRowFactor);
  EXPECT_TRUE(ed.app.statusLineShown);
  EXPECT_TRUE(ed.app.running);
  EXPECT_EQ(ed.app.startDrive, 2);  // C:
  EXPECT_EQ(ed.app.toolPrompt, 27);
  EXPECT_EQ(ed.app.toolCursorShape, 2);
  EXPECT_EQ(ed.app.currentCursorShape, -1);
}

// The edges follow the screen size: drawRight is maxX - 8 and drawBottom is maxY - 18, so VGA
// gives 631 and 461. Hercules is 80 pixels wider, and its icon bar sits 40 further right. In " 1E"
// the digit sets the scanner model and the letter the adapter, so a VGA machine gets the EGA
// layout; without a digit the model is 4.
INSTANTIATE_TEST_SUITE_P(
    Adapters, StartLayoutTest,
    ::testing::Values(
        LayoutCase{"Ega", pc::AdapterKind::ega, "", adapterEga, 4, 639, 349, 110, 567, 578, 631, 331, 5},
        LayoutCase{"Hercules", pc::AdapterKind::hercules, "", adapterHercules, 4, 719, 346, 150, 607, 658, 711, 328, 5},
        LayoutCase{"Vga", pc::AdapterKind::vga, "", adapterVga, 4, 639, 479, 110, 567, 578, 631, 461, 5},
        LayoutCase{"Cga", pc::AdapterKind::cga, "", adapterCga, 4, 639, 199, 110, 567, 578, 631, 181, 9},
        LayoutCase{"EgaNamedOnVga", pc::AdapterKind::vga, " 1E", adapterEga, 1, 639, 349, 110, 567, 578, 631, 331, 5},
        LayoutCase{"HerculesLetterLowerCase", pc::AdapterKind::hercules, " h", adapterHercules, 4, 719, 346, 150, 607,
                   658, 711, 328, 5}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Start, WhitePageInTheDrawingArea) {
  EditorRun run(pc::AdapterKind::cga);
  ASSERT_FALSE(run.start().has_value());
  const Editor& ed = *run.ed;
  const auto& mem = run.machine->memory();
  // Byte 157 is the last of a row, as 1264 / 8 = 158. Rows 0 and 1241 are the page's ends; 413 and
  // 414 meet at a third of it, and 414 rows take 65412 bytes, the most whole rows that fit in 64
  // KB.
  for (int16_t row : {0, 413, 414, 1241})
    EXPECT_EQ(mem.read8(pageRow(ed.display.work, row).linear() + 157), 0xFF) << row;
  // Drawing-area bytes on both CGA banks are white.
  for (int16_t y : {40, 41, 180}) EXPECT_EQ(run.screenByte(static_cast<uint16_t>(0x2000 * (y % 2) + 80 * (y / 2) + 1)), 0xFF) << y;
}

}  // namespace
}  // namespace tess
