/*
 * Runs the scan commands on an emulated machine and checks what they leave behind: settings, page,
 * screen, console and the host's event log. The width list is checked on its own, as a function of
 * model and selection. The command tests scramble the page first, so that a kept page and a
 * replaced one can be told apart. The prompt box is drawn onto a filled drawing window and
 * compared with a stored picture.
 */
#include "scan/scan_command.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "display/raster.h"
#include "display/viewport.h"
#include "pc/frame.h"
#include "pc/video.h"
#include "scan/capture_fixture.h"
#include "scan/prompt_box.h"

namespace tess {
namespace {

using testing::ScannerSetup;
using testing::ScanRun;

// ---- The width list ----

struct WidthChoice {
  const char* name;
  uint8_t model;
  // One bit per list entry: the first is 1, the second 2, the third 4.
  uint16_t selection;
  uint16_t width;
};
void PrintTo(const WidthChoice& c, std::ostream* os) { *os << c.name; }

class WidthListTest : public ::testing::TestWithParam<WidthChoice> {};

TEST_P(WidthListTest, SelectionGivesTheWidth) {
  const WidthChoice& c = GetParam();
  EXPECT_EQ(scanWidthForSelection(c.model, c.selection), c.width);
}

// No selection, or a bit outside the list, gives a fallback: 840 for model 1 and 1264 for models 2
// and 4. Model 1's is its second entry, not its first.
INSTANTIATE_TEST_SUITE_P(
    Models, WidthListTest,
    ::testing::Values(WidthChoice{"Model1First", 1, 1, 1024}, WidthChoice{"Model1Second", 1, 2, 840},
                      WidthChoice{"Model1Third", 1, 4, 512}, WidthChoice{"Model1Nothing", 1, 0, 840},
                      WidthChoice{"Model1UnknownBit", 1, 8, 840}, WidthChoice{"Model2First", 2, 1, 1264},
                      WidthChoice{"Model2Second", 2, 2, 1024}, WidthChoice{"Model4Third", 4, 4, 840},
                      WidthChoice{"Model4Fourth", 4, 8, 512}, WidthChoice{"Model4Fifth", 4, 16, 424},
                      WidthChoice{"Model4Nothing", 4, 0, 1264}, WidthChoice{"Model2UnknownBit", 2, 32, 1264}),
    [](const auto& i) { return i.param.name; });

// ---- Normal Scan's width and the commands that do nothing ----

struct CommandCase {
  const char* name;
  // The digit is the scanner model, the letter the display adapter.
  const char* commandLine;
  uint16_t selection;
  uint8_t widthConfirmed;  // keyboardCaptured as the width list left it
  bool pageReplaced;
  uint16_t widthAfter;  // the scan width before is 512
  uint16_t targetAfter;
};
void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

class ScanCommandTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(ScanCommandTest, RunsTheChosenCommand) {
  const CommandCase& c = GetParam();
  ScannerSetup setup;
  setup.commandLine = c.commandLine;
  // Models 1 and 2 run with interface a; model 4 keeps the kind that ScannerSetup starts with.
  if (c.commandLine[0] != '4') setup.kind = pc::ScannerInterface::a;
  ScanRun s(setup, 1300);
  ASSERT_TRUE(s.start());
  Editor& ed = s.ed();
  testing::scramblePage(ed, 21);
  showViewport(ed);
  // 512 is not the page width of any model here, so a changed width and an untouched one both
  // show.
  ed.scan.settings.scanWidth = 512;
  ed.app.keyboardCaptured = c.widthConfirmed;
  // Taken after the page is scrambled and the view drawn, since the comparison below covers the
  // whole address space.
  const std::vector<uint8_t> before = testing::memorySnapshot(ed);
  s.armHand();
  runScanCommand(ed, c.selection);
  EXPECT_EQ(ed.scan.settings.scanWidth, c.widthAfter);
  EXPECT_EQ(ed.scan.settings.scanTarget, c.targetAfter);
  if (c.pageReplaced) {
    // The top bit is the leftmost pixel, so page pixel (0, 0) must equal the top bit of the
    // document's first byte.
    EXPECT_EQ(testing::pagePixel(ed, 0, 0), testing::cardByte(s.document, 0, 0) >> 7);
  } else {
    // Zero polls shows that the command gave up without waiting for anything, which unchanged
    // memory alone would not show.
    EXPECT_EQ(s.polls, 0) << "nothing ran";
    const std::vector<uint8_t> after = testing::memorySnapshot(ed);
    EXPECT_TRUE(before == after) << "memory changed";
  }
}

// WindowWithoutWidth and ListDismissed differ only in the selection and the confirmed flag, yet
// end with targets 1 and 0: a command that stops for want of a width still stores its target,
// while the scan width stays 512.
INSTANTIATE_TEST_SUITE_P(Commands, ScanCommandTest,
                         ::testing::Values(
                             // Normal Scan takes the model's page width whatever the width list chose.
                             CommandCase{"NormalModel1", "1V", scanNormal, 0, true, 840, 0},
                             CommandCase{"NormalModel2", "2V", scanNormal, 1, true, 1264, 0},
                             CommandCase{"NormalModel4", "4V", scanNormal, 0, true, 1264, 0},
                             // The width list dismissed: nothing at all happens.
                             CommandCase{"WindowWithoutWidth", "4V", scanWindow, 0, false, 512, 1},
                             CommandCase{"OverlapWithoutWidth", "2V", scanOverlap, 0, false, 512, 1},
                             CommandCase{"ListDismissed", "4V", 0, 1, false, 512, 0}),
                         [](const auto& i) { return i.param.name; });

// ---- No interface card ----

struct NoCardCase {
  const char* name;
  pc::AdapterKind adapter;
  const char* commandLine;
};
void PrintTo(const NoCardCase& c, std::ostream* os) { *os << c.name; }

class NoCardTest : public ::testing::TestWithParam<NoCardCase> {};

// The page is kept: without a card neither the white pre-fill nor the transfer runs.
TEST_P(NoCardTest, NormalScanReportsTheErrorAndKeepsThePage) {
  const NoCardCase& c = GetParam();
  ScannerSetup setup;
  setup.commandLine = c.commandLine;
  setup.adapter = c.adapter;
  setup.installed = false;
  ScanRun s(setup, 10);
  ASSERT_TRUE(s.start());
  Editor& ed = s.ed();
  testing::scramblePage(ed, 17);
  // Away from the corner, so that the return to (0, 0) checked below is a real move.
  ed.display.viewport = {304, 500};
  std::vector<uint8_t> page(page::banks * 0x10000);
  ed.pc.memory().readBlock(pageRow(ed.display.work, 0).linear(), page.data(), page.size());
  // Drops the start-up output, so that the bell found below was rung by the command.
  s.run.host.console.clear();
  // The error message waits for a mouse button and this click ends the wait. The script has to be
  // in place before the command, which does not return until then.
  testing::playMouse(s.run, testing::clickAt(300, 100));
  runScanCommand(ed, scanNormal);

  std::vector<uint8_t> after(page.size());
  ed.pc.memory().readBlock(pageRow(ed.display.work, 0).linear(), after.data(), after.size());
  EXPECT_TRUE(page == after) << "the page changed";
  EXPECT_EQ(ed.scan.capture.result, 0);
  const std::string error = "status DMA channel check error,click mouse button to continue";
  EXPECT_NE(std::find(s.run.host.events.begin(), s.run.host.events.end(), error), s.run.host.events.end());
  EXPECT_NE(s.run.host.console.find('\a'), std::string::npos) << "no bell";
  // The view is back at the page's top-left corner.
  EXPECT_EQ(ed.display.viewport.originX, 0);
  EXPECT_EQ(ed.display.viewport.originY, 0);
  const ScreenLayout& l = ed.display.layout;
  // Steps of 3 still reach every bit position of a byte and every bank of the interleaved CGA and
  // Hercules screens, since 3 shares no factor with 8, 2 or 4.
  for (int y = l.drawTop; y <= l.drawBottom; y += 3)
    for (int x = l.drawLeft; x <= l.drawRight; x += 3)
      ASSERT_EQ(testing::screenPixel(ed, x, y), testing::pagePixel(ed, x - l.drawLeft, y - l.drawTop));
}

INSTANTIATE_TEST_SUITE_P(Adapters, NoCardTest,
                         ::testing::Values(NoCardCase{"Model1Vga", pc::AdapterKind::vga, "1V"},
                                           NoCardCase{"Model4Cga", pc::AdapterKind::cga, "4C"},
                                           NoCardCase{"Model2Hercules", pc::AdapterKind::hercules, "2H"}),
                         [](const auto& i) { return i.param.name; });

// ---- The prompt box ----

struct PromptCase {
  // Also the end of the golden picture's name, so renaming a case makes the test look for another
  // picture.
  const char* name;
  pc::AdapterKind adapter;
  const char* commandLine;
  PromptPurpose purpose;
};
void PrintTo(const PromptCase& c, std::ostream* os) { *os << c.name; }

class PromptBoxTest : public ::testing::TestWithParam<PromptCase> {};

TEST_P(PromptBoxTest, MatchesThePicture) {
  const PromptCase& c = GetParam();
  testing::EditorRun run(c.adapter, c.commandLine);
  ASSERT_FALSE(run.start().has_value());
  Editor& ed = *run.ed;
  const DrawingWindow w = drawingWindow(ed);
  // The condense prompt whitens its own box: on black it shows.
  fillBytes(ed, w.x, w.y, w.widthBytes, w.height, c.purpose == PromptPurpose::scan ? 0xFFFF : 0x0000);
  drawPromptBox(ed, c.purpose);
  pc::Frame f;
  ed.pc.video().render(f);
  // Only the drawing window is cut out and compared, so the rest of the screen cannot affect the
  // result. The pixel aspect is carried over from the full frame.
  pc::Frame area;
  area.width = w.widthBytes * 8;
  area.height = w.height;
  area.pixelAspect = f.pixelAspect;
  area.graphics = true;
  for (int y = 0; y < area.height; ++y)
    for (int x = 0; x < area.width; ++x) area.pixels.push_back(f.at(w.x + x, w.y + y));
  EXPECT_TRUE(testing_support::matchesGolden(area, std::string("scan_prompt_") + c.name));
}

INSTANTIATE_TEST_SUITE_P(
    Adapters, PromptBoxTest,
    ::testing::Values(PromptCase{"scan_vga", pc::AdapterKind::vga, "4V", PromptPurpose::scan},
                      PromptCase{"scan_cga", pc::AdapterKind::cga, "4C", PromptPurpose::scan},
                      PromptCase{"scan_hercules", pc::AdapterKind::hercules, "4H", PromptPurpose::scan},
                      PromptCase{"condense_vga", pc::AdapterKind::vga, "4V", PromptPurpose::condense},
                      PromptCase{"condense_cga", pc::AdapterKind::cga, "4C", PromptPurpose::condense}),
    [](const auto& i) { return i.param.name; });

}  // namespace
}  // namespace tess
