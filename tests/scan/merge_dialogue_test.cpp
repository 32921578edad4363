/*
 * Drives the merge dialogue with a scripted mouse and checks the page it leaves behind. Each
 * placement case fills the page and the scan buffer with patterns, draws the strip's preview,
 * plays the selection, placement and optional fine adjustments, and compares the page with a
 * reference merge built from the bytes saved beforehand. Separate tests set the merge state by
 * hand to check the full-size detail panel, and call the clipping at the overview's edges
 * directly. Preview coordinates turn into page or source pixels by a factor of 4 across and 5
 * down.
 */
#include "scan/merge_dialogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

#include "display/input.h"
#include "scan/fine_adjust.h"
#include "scan/merge_fixture.h"
#include "scan/overview.h"
#include "scan/reduced_image.h"

namespace tess {
namespace {

using testing::MergeRect;
using testing::MergeScript;

// A strip of 512 x 300 pixels: a preview of 128 x 60 (VGA, five rows to one). The
// selection starts 4 smaller than the preview: a click at its top-left keeps 124 x 57.
constexpr uint16_t stripBytes = 64, stripLines = 300;
constexpr int previewWidth = 128;

// One round in the detail panel. A mickey moves the source by one pixel, at most 32 in one round,
// and successive accepted rounds add up.
struct Adjustment {
  int mickeysX = 0, mickeysY = 0;
  bool accept = true;
  bool quick = false;  // ended by a click pressed for one read of the buttons
};

struct DialogueCase {
  const char* name;
  Combine combine;
  // The offset of 4 counts towards the source position: selectX = 10 starts at source column (4 +
  // 10) * 4 = 56, and selectY = 2 at source row 10.
  int selectX, selectY;  // the selection's click, from (x0 + 4, y0)
  // May lie above the overview: placeY = -10 hides ten preview rows, so the merge starts at page
  // row 0 with source row 50.
  int placeX, placeY;    // the placement's click, from (x0, y0)
  bool abandon;          // the right button during the placement
  std::vector<Adjustment> adjustments;
  bool merged;
  // Read only when merged is true; otherwise the page must stay as it was.
  MergeRect expected;  // source and page pixels
};
void PrintTo(const DialogueCase& c, std::ostream* os) { *os << c.name; }

// Shared by two suites with different parameter types, which is why the parameter comes from
// WithParamInterface in the derived classes and not from this base.
class MergeDialogueBase : public ::testing::Test {
 protected:
  void SetUp() override {
    run = std::make_unique<testing::EditorRun>();
    // A fatal failure in SetUp keeps the test body from running, so the tests can use run->ed
    // without checking the start again.
    ASSERT_FALSE(run->start().has_value()) << run->host.console;
  }
  std::unique_ptr<testing::EditorRun> run;
};
class MergeDialogueTest : public MergeDialogueBase, public ::testing::WithParamInterface<DialogueCase> {};

TEST_P(MergeDialogueTest, MergesWhatWasPlacedAndNothingElse) {
  const DialogueCase& c = GetParam();
  Editor& e = *run->ed;
  testing::scramblePage(e, 11);
  testing::fillScanBuffer(e, stripBytes, stripLines, 3);
  placeOverview(e, OverviewLayout::left);
  buildOverview(e);
  const OverviewFrame f = e.scan.overview;
  confineMouse(e, static_cast<int16_t>(f.x0 + 4), 316, f.y0, static_cast<int16_t>(f.height - 1), f.x0, f.y0,
               CursorShow::keep);
  // -1 is the result for success. The preview must exist before its row count is read below.
  ASSERT_EQ(makeStripPreview(e, StripSource::scanBuffer), -1);
  const auto rows = static_cast<int16_t>(e.scan.preview.rows);
  drawPreviewRegion(e, f.x0, f.y0, previewWidth, rows, 0, 0, Combine::replace);
  // Taken after the preview is drawn and just before the dialogue, so any later difference in the
  // page comes from the dialogue.
  const std::vector<uint8_t> before = testing::pageBytes(e);
  const int hidden = run->machine->mouse().hideCounter();

  MergeScript script;
  script.move(f.x0 + 4 + c.selectX, f.y0 + c.selectY).click();
  script.move(f.x0 + c.placeX, f.y0 + c.placeY).click(c.abandon ? testing::rightDown : testing::leftDown);
  // Repeats the dialogue's condition for offering fine adjustment. The panel's halves are 112
  // pixels wide, which is 28 preview columns, so the placement needs that much room on either
  // side: 28 from the left, and 316 - 28 = 288 at the right. Placements at 20 or 300 therefore get
  // no panel clicks in the script.
  const bool panel = !c.abandon && c.placeX >= 28 && c.placeX <= 288;
  for (const Adjustment& a : c.adjustments) {
    // The first click starts the adjustment, the motion shifts the source, and the closing button
    // decides: left accepts, right discards.
    script.click().motion(a.mickeysX, a.mickeysY);
    const uint8_t button = a.accept ? testing::leftDown : testing::rightDown;
    // A tap stays down for one read of the buttons, while a click is held for three polls. The
    // short form checks that a press is not lost when it directly follows motion.
    if (a.quick)
      script.tap(button);
    else
      script.click(button);
  }
  // Leaves the panel. Without this step the click meant for the view area would be taken by the
  // panel.
  if (panel) script.click(testing::rightDown);
  script.click();  // the view area
  testing::playMerge(*run, script);

  runMergeDialogue(e, {MergeSourceKind::scanStrip, c.combine, OverviewLayout::left, previewWidth, rows});

  // The reference starts from the saved page, so it also catches pixels changed outside the merged
  // rectangle.
  const std::vector<uint8_t> expected =
      c.merged ? testing::referenceMerge(e, before, scanBufferImage(e), c.expected, c.combine) : before;
  const std::vector<uint8_t> after = testing::pageBytes(e);
  // The three-iterator form reads as many bytes from expected as after holds. Both have the full
  // page length, as the reference is a modified copy of the saved bytes.
  const auto diff = std::mismatch(after.begin(), after.end(), expected.begin());
  EXPECT_TRUE(diff.first == after.end())
      << "first difference at page byte " << (diff.first - after.begin()) % 158 << ", row "
      << (diff.first - after.begin()) / 158 << "; merged at " << e.scan.selection.x1 - f.x0 << ","
      << e.scan.selection.y1 - f.y0 << " from " << e.scan.transfer.sourceX << "," << e.scan.transfer.sourceY
      << " size " << e.scan.merge.visibleWidth << "x" << e.scan.merge.visibleHeight << " fine "
      << e.scan.merge.fineX << "," << e.scan.merge.fineY;
  // Guards the case itself: if the merge would not alter the page, a dialogue that did nothing
  // would pass.
  if (c.merged) {
    EXPECT_NE(expected, before);
  }
  EXPECT_EQ(run->machine->mouse().hideCounter(), hidden);
  // 8 and 16 are the usual mouse driver defaults. The ratios must hold these values once the
  // dialogue returns, or the cursor would move at another speed afterwards.
  EXPECT_EQ(run->machine->mouse().mickeysPerEightX(), 8);
  EXPECT_EQ(run->machine->mouse().mickeysPerEightY(), 16);
}

const Combine replace = Combine::replace;
const Combine overlay = Combine::overlay;

// Middle traced: the selection starts at preview column 4, so source x is 16; the placement at
// 100, 50 is page pixel 400, 250; and 124 x 57 preview pixels are 496 x 285. At placeX = 250 only
// 316 - 250 = 66 columns are visible, giving width 264. In AtMost32AtOnce the source starts at 56,
// and 40 mickeys count as 32, giving 24.
INSTANTIATE_TEST_SUITE_P(
    Placements, MergeDialogueTest,
    ::testing::Values(
        DialogueCase{"Middle", replace, 0, 0, 100, 50, false, {}, true, {16, 0, 400, 250, 496, 285}},
        DialogueCase{"OverlayKeepsTheTextUnderWhite",
                     overlay,
                     0,
                     0,
                     100,
                     50,
                     false,
                     {},
                     true,
                     {16, 0, 400, 250, 496, 285}},
        DialogueCase{"DraggedAboveTheOverviewCutsTopRows",
                     replace,
                     0,
                     0,
                     100,
                     -10,
                     false,
                     {},
                     true,
                     {16, 50, 400, 0, 496, 235}},
        DialogueCase{"PastTheRightEdgeMergesTheVisibleColumns",
                     replace,
                     0,
                     0,
                     250,
                     50,
                     false,
                     {},
                     true,
                     {16, 0, 1000, 250, 264, 285}},
        DialogueCase{
            "BottomRightCorner", replace, 0, 0, 300, 240, false, {}, true, {16, 0, 1200, 1200, 64, 40}},
        DialogueCase{"NearTheLeftEdgeNoAdjustment",
                     replace,
                     0,
                     0,
                     20,
                     50,
                     false,
                     {},
                     true,
                     {16, 0, 80, 250, 496, 285}},
        DialogueCase{"OneVisibleColumnMergesNothing", replace, 0, 0, 315, 50, false, {}, false, {}},
        DialogueCase{"AbandonedPlacement", replace, 0, 0, 100, 50, true, {}, false, {}},
        DialogueCase{"SelectionRightOfThePreview", replace, 200, 0, 100, 50, false, {}, false, {}},
        DialogueCase{"SelectionBelowThePreview", replace, 0, 70, 100, 50, false, {}, false, {}},
        DialogueCase{"SelectionWithoutHeight", replace, 0, 59, 100, 50, false, {}, false, {}},
        // Fine adjustment: mickeys shift the source against the motion.
        DialogueCase{
            "ThreeRight", replace, 0, 0, 100, 50, false, {{3, 0}}, true, {13, 0, 400, 250, 496, 285}},
        DialogueCase{
            "ThreeLeft", replace, 0, 0, 100, 50, false, {{-3, 0}}, true, {19, 0, 400, 250, 496, 285}},
        DialogueCase{"ThreeAndThreeIsOnePixelAndTwo",
                     replace,
                     0,
                     0,
                     100,
                     50,
                     false,
                     {{3, 0}, {3, 0}},
                     true,
                     {10, 0, 400, 250, 496, 285}},
        DialogueCase{
            "AtMost32AtOnce", replace, 10, 0, 100, 50, false, {{40, 0}}, true, {24, 0, 400, 250, 456, 285}},
        DialogueCase{"FourDown", replace, 0, 2, 100, 50, false, {{0, 4}}, true, {16, 6, 400, 250, 496, 285}},
        DialogueCase{"SevenUp", replace, 0, 2, 100, 50, false, {{0, -7}}, true, {16, 17, 400, 250, 496, 285}},
        DialogueCase{"RightButtonDiscardsTheShift",
                     replace,
                     0,
                     0,
                     100,
                     50,
                     false,
                     {{5, 0, false}},
                     true,
                     {16, 0, 400, 250, 496, 285}},
        DialogueCase{"QuickRightClickAfterMotionDiscardsTheShift",
                     replace,
                     0,
                     0,
                     100,
                     50,
                     false,
                     {{5, 0, false, true}},
                     true,
                     {16, 0, 400, 250, 496, 285}},
        DialogueCase{"NoMotionChangesNothing",
                     replace,
                     0,
                     0,
                     100,
                     50,
                     false,
                     {{0, 0}},
                     true,
                     {16, 0, 400, 250, 496, 285}}),
    [](const auto& p) { return std::string(p.param.name); });

struct PanelCase {
  const char* name;
  int16_t placeX;     // from x0
  // Sets where the right half turns black: 10 preview pixels fill 40 screen pixels of its 112.
  int16_t partWidth;  // preview pixels
};
void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.name; }

class DetailPanelTest : public MergeDialogueBase, public ::testing::WithParamInterface<PanelCase> {};

// The left half shows the page up to the column under the placement's left edge, the
// right half the part's start, both at full size; what neither covers is black.
TEST_P(DetailPanelTest, ShowsPageAndSourceAtFullSize) {
  const PanelCase& c = GetParam();
  Editor& e = *run->ed;
  testing::scramblePage(e, 12);
  testing::fillScanBuffer(e, stripBytes, stripLines, 5);
  placeOverview(e, OverviewLayout::left);
  buildOverview(e);
  ASSERT_EQ(makeStripPreview(e, StripSource::scanBuffer), -1);
  const OverviewFrame f = e.scan.overview;
  // Filled in by hand in place of a selection made with the mouse, so drawPlacement can be tested
  // without a script. These fields must be set before it is called.
  MergeState& m = e.scan.merge;
  m.source = 0;
  m.combine = 0;
  m.previewWidth = previewWidth;
  m.previewHeight = static_cast<int16_t>(e.scan.preview.rows);
  // Times 4 and 5 these give source pixel 24, 10, the origin used in the comparison below. The
  // placement 20 rows down likewise gives page row 100.
  m.selectedX = 6;
  m.selectedY = 2;
  m.partWidth = c.partWidth;
  m.partHeight = 40;
  drawPlacement(e, static_cast<int16_t>(f.x0 + c.placeX), static_cast<int16_t>(f.y0 + 20));

  const DetailPanel p = detailPanel(e);
  const BitImage strip = scanBufferImage(e);
  // For placeX = 100 the left half shows page columns 288 to 399. For placeX = 10 the edge is 40,
  // so the columns run from -72 to 39 and the first 72 screen columns are black.
  const int edge = c.placeX * 4;  // page column under the placement's left edge
  for (int y = 0; y < p.rows * 5; ++y)
    for (int x = 0; x < 112; ++x) {
      const int column = edge - 112 + x;
      const int page = column < 0 ? 0 : testing::pagePixel(e, column, 100 + y);
      ASSERT_EQ(testing::screenPixel(e, p.x + x, p.y + y), page) << "page half " << x << "," << y;
      // The part is 40 preview rows high, so its source ends after 200 lines even if the panel
      // goes on.
      const bool inPart = x < c.partWidth * 4 && y < 40 * 5;
      const int source = inPart ? testing::imagePixel(e, strip, 24 + x, 10 + y) : 0;
      ASSERT_EQ(testing::screenPixel(e, p.x + 112 + x, p.y + y), source) << "source half " << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Placements, DetailPanelTest,
                         ::testing::Values(PanelCase{"Middle", 100, 100},
                                           PanelCase{"NearTheLeftEdge", 10, 100},
                                           PanelCase{"NarrowPart", 100, 10}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(PlacementClip, CutAtTheTopKeepsTwoRowsAtLeast) {
  const OverviewFrame f{64, 127, 5, 248, OverviewLayout::left};
  struct Case {
    int16_t y, visible, cut, drawn;
  };
  // The overview starts at row 127 and is 248 high. At 117 ten rows are cut and 50 remain. At 60
  // the whole part would lie above the edge, so 58 are cut to leave two. At 340 the bottom edge at
  // 375 leaves 35, which shortens the part without counting as cut rows. The drawn row is never
  // above 127 in these cases.
  for (const Case c :
       {Case{117, 50, 10, 127}, Case{127, 60, 0, 127}, Case{60, 2, 58, 127}, Case{340, 35, 0, 340}}) {
    const PlacementClip p = clipPlacement(f, 100, c.y, 124, 60);
    EXPECT_EQ(p.visibleHeight, c.visible) << c.y;
    EXPECT_EQ(p.cutRows, c.cut) << c.y;
    EXPECT_EQ(p.drawnRow, c.drawn) << c.y;
  }
}

}  // namespace
}  // namespace tess
