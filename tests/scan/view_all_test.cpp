#include "scan/view_all.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "display/viewport.h"
#include "scan/overview.h"
#include "scan/pick_page_area.h"
#include "scan/scan_fixture.h"

namespace tess {
namespace {

using testing::EditorRun;
using testing::MouseStep;

// The drawing area shows page bytes from (originX / 8, originY) on.
void expectViewShowsPage(const Editor& ed) {
  const ScreenLayout& l = ed.display.layout;
  // The horizontal origin counts in whole bytes here: an origin of 636 is drawn from page column
  // 632, while the vertical origin is exact. A mismatch ends this helper only, and the calling
  // test goes on.
  const Viewport& v = ed.display.viewport;
  for (int y = l.drawTop; y <= l.drawBottom; ++y)
    for (int x = l.drawLeft; x <= l.drawRight; ++x)
      ASSERT_EQ(testing::screenPixel(ed, x, y),
                testing::pagePixel(ed, v.originX / 8 * 8 + x - l.drawLeft, v.originY + y - l.drawTop))
          << x << "," << y;
}

// The click is in overview pixels but the origins are in page pixels, so on VGA a click at 100, 60
// gives 400, 300.
struct ViewAllCase {
  const char* name;
  pc::AdapterKind adapter;
  int16_t startX, startY;  // view origin before
  int dx, dy;              // click, from the overview's corner
  uint8_t button;
  int16_t originX, originY;  // after
};
void PrintTo(const ViewAllCase& c, std::ostream* os) { *os << c.name; }

class ViewAllTest : public ::testing::TestWithParam<ViewAllCase> {
 protected:
  // The adapter comes from the parameter, so the run is built here. A fatal failure in SetUp makes
  // googletest skip the test body, which can therefore use the editor without checking.
  void SetUp() override {
    run = std::make_unique<EditorRun>(GetParam().adapter);
    ASSERT_FALSE(run->start().has_value()) << run->host.console;
  }
  std::unique_ptr<EditorRun> run;
};

TEST_P(ViewAllTest, MovesTheViewToTheClickedArea) {
  const ViewAllCase& c = GetParam();
  Editor& e = *run->ed;
  testing::scramblePage(e, 5);
  e.display.viewport.originX = c.startX;
  e.display.viewport.originY = c.startY;
  // Draws the starting view after both origins are set, so that screen and viewport agree before
  // the overview opens.
  showViewport(e);
  // Where the overview will be: centred in the drawing area.
  placeOverview(e, OverviewLayout::centred);
  const OverviewFrame f = e.scan.overview;
  // The steps have to be queued before viewAllImage is called, as nothing else supplies input
  // during that call.
  testing::playMouse(*run, testing::clickAt(f.x0 + c.dx, f.y0 + c.dy, c.button));

  viewAllImage(e);

  EXPECT_EQ(e.display.viewport.originX, c.originX);
  EXPECT_EQ(e.display.viewport.originY, c.originY);
  expectViewShowsPage(e);
  // A counter of 0 means that each hiding of the cursor was matched by a showing.
  EXPECT_EQ(run->machine->mouse().hideCounter(), 0);
  if (c.button == testing::leftDown) {
    // The readout holds the corners of the frame the click fixed.
    const ScreenLayout& l = e.display.layout;
    // Size of the view frame in overview pixels: the drawing area's width over 4 and its height
    // over the row factor, both rounded down.
    const int16_t w = static_cast<int16_t>((l.drawRight - l.drawLeft + 1) / 4);
    const int16_t h = static_cast<int16_t>((l.drawBottom - l.drawTop + 1) / e.app.overviewRowFactor);
    const int16_t* readout = e.app.status.readout;
    EXPECT_EQ(readout[0], f.x0 + c.originX / 4);
    EXPECT_EQ(readout[1], f.y0 + c.originY / e.app.overviewRowFactor);
    EXPECT_EQ(readout[2], readout[0] + w);
    EXPECT_EQ(readout[3], readout[1] + h);
  }
}

// Pulled-back clicks stop at a whole overview pixel: on VGA 315, 247 becomes 159, 163, giving 636,
// 815, and on CGA row 137 becomes 122, giving 122 * 9 = 1098.
INSTANTIATE_TEST_SUITE_P(
    Clicks, ViewAllTest,
    ::testing::Values(
        ViewAllCase{"VgaInside", pc::AdapterKind::vga, 0, 0, 100, 60, testing::leftDown, 400, 300},
        ViewAllCase{"VgaFromTheBottomRightToTheCorner", pc::AdapterKind::vga, 640, 820, 0, 0,
                    testing::leftDown, 0, 0},
        // The frame cannot leave the overview: the click past it is pulled back.
        ViewAllCase{"VgaPastTheBottomRight", pc::AdapterKind::vga, 0, 0, 315, 247, testing::leftDown, 636,
                    815},
        ViewAllCase{"CgaNineRowsAPixel", pc::AdapterKind::cga, 0, 0, 50, 40, testing::leftDown, 200, 360},
        ViewAllCase{"CgaBottomRow", pc::AdapterKind::cga, 0, 0, 20, 137, testing::leftDown, 80, 1098},
        ViewAllCase{"HerculesInside", pc::AdapterKind::hercules, 0, 0, 70, 90, testing::leftDown, 280, 450},
        ViewAllCase{"RightButtonKeepsTheView", pc::AdapterKind::vga, 320, 200, 100, 60, testing::rightDown,
                    320, 200}),
    [](const auto& param) { return std::string(param.param.name); });

struct AreaCase {
  const char* name;
  int16_t rowFactor;
  int x1, y1, x2, y2;  // from the overview's corner
  uint16_t pageRow, pageColumn, areaBytes, areaRows;
  uint16_t bank;  // of the page row
};
void PrintTo(const AreaCase& c, std::ostream* os) { *os << c.name; }

// The editor is built on the machine, so the machine must stay declared first. No run is started:
// the test fills in the fields it needs itself.
class PageAreaTest : public ::testing::TestWithParam<AreaCase> {
 protected:
  pc::Machine machine{pc::MachineConfig{}};
  Editor ed{machine};
};

TEST_P(PageAreaTest, CornersToPageRectangle) {
  const AreaCase& c = GetParam();
  ed.display.work.segment = 0x2000;
  // The height follows from the 1242 page rows: 248 overview rows at factor 5, 138 at factor 9.
  ed.scan.overview = {160, 100, c.rowFactor, static_cast<int16_t>(1242 / c.rowFactor),
                      OverviewLayout::centred};
  const PageArea a = pageAreaOf(ed, static_cast<int16_t>(160 + c.x1), static_cast<int16_t>(100 + c.y1),
                                static_cast<int16_t>(160 + c.x2), static_cast<int16_t>(100 + c.y2));
  EXPECT_EQ(a.pageRow, c.pageRow);
  EXPECT_EQ(a.pageColumn, c.pageColumn);
  EXPECT_EQ(a.areaBytes, c.areaBytes);
  EXPECT_EQ(a.areaRows, c.areaRows);
  // A bank is 0x1000 paragraphs, or 64 KB, and holds 414 rows of 158 bytes (65412 bytes); one more
  // row would not fit. Page row 828 is thus row 0 of bank 2.
  EXPECT_EQ(a.areaSegment, 0x2000 + 0x1000 * c.bank);
  EXPECT_EQ(a.areaOffset, (c.pageRow % 414) * 158 + c.pageColumn / 8);
  EXPECT_LE(a.pageRow + a.areaRows, 1242);
  EXPECT_LE(a.pageColumn / 8 + a.areaBytes, 158);
}

// Widths count the last overview pixel, heights do not: corners 10, 20 and 20, 30 give (10 * 4 +
// 4) / 8 = 5 bytes and 10 * 5 = 50 rows. In PastTheFarCorner the second corner is held at 315,
// 247, which leaves 64 / 8 = 8 bytes and 7 * 5 = 35 rows.
INSTANTIATE_TEST_SUITE_P(
    Corners, PageAreaTest,
    ::testing::Values(AreaCase{"Inside", 5, 10, 20, 20, 30, 100, 40, 5, 50, 0},
                      // A fixed size as wide and as high as the overview comes in one
                      // pixel in front of it; the page area still starts at 0, 0.
                      AreaCase{"WholeOverviewFromInFront", 5, -1, -1, 315, 247, 0, 0, 158, 1235, 0},
                      AreaCase{"PastTheFarCorner", 5, 300, 240, 400, 300, 1200, 1200, 8, 35, 2},
                      AreaCase{"SecondBankAtItsFirstRow", 9, 0, 46, 10, 50, 414, 0, 5, 36, 1},
                      AreaCase{"ThirdBankAtItsFirstRow", 9, 8, 92, 9, 93, 828, 32, 1, 9, 2}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(ClipToPage, ABlockLargerThanThePageIsCutAtItsEdges) {
  // From row 10 and byte 5, 1242 - 10 = 1232 rows and 158 - 5 = 153 bytes remain. A start beyond
  // the page must give 0, not a negative size.
  const PageSpan s = clipToPage(10, 5, 1245, 158);
  EXPECT_EQ(s.rows, 1232);
  EXPECT_EQ(s.bytes, 153);
  const PageSpan off = clipToPage(1300, 200, 5, 5);
  EXPECT_EQ(off.rows, 0);
  EXPECT_EQ(off.bytes, 0);
}

TEST(PickPageArea, ResizableRectangleAndTheViewRedrawn) {
  EditorRun run;
  ASSERT_FALSE(run.start().has_value()) << run.host.console;
  Editor& e = *run.ed;
  testing::scramblePage(e, 9);
  placeOverview(e, OverviewLayout::centred);
  const OverviewFrame f = e.scan.overview;
  const int x = f.x0 + 40, y = f.y0 + 30;
  std::vector<MouseStep> steps = {{x, y, 0},
                                  {x, y, 0},
                                  {x, y, testing::rightDown},
                                  {x + 25, y + 12, testing::rightDown},
                                  {x + 25, y + 12, testing::rightDown},
                                  {-1, -1, 0}};
  for (const MouseStep& m : testing::clickAt(-1, -1)) steps.push_back(m);
  testing::playMouse(run, steps);
  const PageArea a = pickPageArea(e, PickReturn::redraw, PickSize::resizable);
  EXPECT_FALSE(a.abandoned);
  EXPECT_EQ(a.pageColumn, 160);
  EXPECT_EQ(a.pageRow, 150);
  EXPECT_EQ(a.areaBytes, (25 * 4 + 4) / 8);
  EXPECT_EQ(a.areaRows, 12 * 5);
  expectViewShowsPage(e);
  EXPECT_EQ(run.machine->mouse().hideCounter(), 0);
}

}  // namespace
}  // namespace tess
