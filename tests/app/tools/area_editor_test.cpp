// The area editor chosen from its icon: the magnified view over a screen of noise,
// pixels set and cleared with both buttons, the end in the small window, and the view
// of a box cut by the right edge.
#include "tools/area_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/video.h"
#include "transform_fixture.h"
#include "ui/icon_bar.h"

namespace tess {
namespace {

using pc::AdapterKind;
using testing::Picture;
using testing::PollScript;

constexpr uint8_t left = pc::mouse::leftButton;
constexpr uint8_t right = pc::mouse::rightButton;

class AreaEditorTest : public ::testing::Test {
 protected:
  AreaEditorTest() : f(AdapterKind::vga) {}
  void SetUp() override {
    ASSERT_TRUE(f.start());
    if (withNoise) f.noise();
    PollScript choose;
    f.chooseIcon(choose, iconAreaEdit);
    ASSERT_TRUE(f.play(choose));
    ASSERT_EQ(f.ed().app.tool.trackHandler, areaEditTrack);
  }
  int L() { return f.layout().drawLeft; }
  int T() { return f.layout().drawTop; }
  // The press position of the cell of area pixel (c, r).
  int cellX(int c) { return L() + 1 + 4 * c + 1; }
  int cellY(int r) { return T() + 1 + 4 * r + 1; }
  // The view as it is shown, w x h pixels from the drawing area's corner.
  pc::Frame screen(int x, int y, int w, int h) {
    pc::Frame full;
    f.run.machine->video().render(full);
    pc::Frame out;
    out.width = w;
    out.height = h;
    for (int py = y; py < y + h; ++py)
      for (int px = x; px < x + w; ++px) out.pixels.push_back(full.at(px, py));
    return out;
  }

  testing::TransformFixture f;
  bool withNoise = true;
};

TEST_F(AreaEditorTest, PressInTheSmallWindowEndsAtOnceWithoutChanges) {
  const Picture before = f.picture();
  PollScript s;
  s.click(200, 200);
  s.hold(L() + 2, T() + 2, left).move(L() + 2, T() + 2).move(L() + 2, T() + 2);
  f.leave(s);
  ASSERT_TRUE(f.play(s));
  EXPECT_TRUE(f.areaIs(before));
  EXPECT_TRUE(f.ed().app.undoArmed);
}

struct PaintCase {
  const char* name;
  int x, y;        // the click: the area's top-left corner
  Ink colour;  // selectedColour
};

class AreaEditorPaintTest : public AreaEditorTest, public ::testing::WithParamInterface<PaintCase> {};

// A left drag across row 10 of the area and a right drag down column 12, then the end;
// the left button sets the chosen colour and the right one the other.
TEST_P(AreaEditorPaintTest, DragsSetPixelsOfBothColours) {
  const PaintCase& c = GetParam();
  f.ed().tools.selectedColour = c.colour;
  const Picture before = f.picture();
  PollScript s;
  s.click(c.x, c.y);
  s.move(cellX(2), cellY(10));
  for (int col = 2; col <= 14; ++col) s.hold(cellX(col), cellY(10), left);
  s.move(cellX(12), cellY(3));
  for (int row = 3; row <= 15; ++row) s.hold(cellX(12), cellY(row), right);
  s.move(cellX(12), cellY(15));
  s.hold(L() + 3, T() + 3, left).move(L() + 3, T() + 3).move(L() + 3, T() + 3);
  f.leave(s);
  ASSERT_TRUE(f.play(s));

  Picture after = before;
  const int leftInk = c.colour == Ink::black ? 0 : 1;
  for (int col = 2; col <= 14; ++col) after.set(c.x + col, c.y + 10, leftInk);
  for (int row = 3; row <= 15; ++row) after.set(c.x + 12, c.y + row, 1 - leftInk);
  EXPECT_TRUE(f.areaIs(after));
  // One undo click goes back to the picture the tool was chosen on.
  PollScript undo;
  f.undoClick(undo);
  ASSERT_TRUE(f.play(undo));
  EXPECT_TRUE(f.areaIs(before));
}

INSTANTIATE_TEST_SUITE_P(Cases, AreaEditorPaintTest,
                         ::testing::Values(PaintCase{"Black", 200, 200, Ink::black}, PaintCase{"White", 200, 200, Ink::white},
                                           // The area lies under the view itself.
                                           PaintCase{"UnderTheView", 20, 50, Ink::black}),
                         [](const auto& p) { return std::string(p.param.name); });

class AreaEditorViewTest : public AreaEditorTest {
 protected:
  AreaEditorViewTest() { withNoise = false; }
};

// On a white page a black square with a white cross in it; one row set black and one
// column cleared white in the view, shot while the view is open.
TEST_F(AreaEditorViewTest, ViewMatchesGolden) {
  for (int16_t y = 203; y <= 212; ++y) blitReplace(f.ed(), 203, y, 8, y == 207 ? 0xEF : 0x10);
  for (int16_t y = 203; y <= 212; ++y) blitReplace(f.ed(), 211, y, 2, y == 207 ? 0xC0 : 0x00);
  PollScript s;
  s.click(200, 200);
  s.move(cellX(1), cellY(14));
  for (int col = 1; col <= 14; ++col) s.hold(cellX(col), cellY(14), left);
  s.move(cellX(10), cellY(1));
  for (int row = 1; row <= 14; ++row) s.hold(cellX(10), cellY(row), right);
  s.move(cellX(10), cellY(14));
  const int shotPoll = 3 + 1 + 14 + 1 + 14 + 1 + 1;
  s.hold(L() + 3, T() + 3, left).move(L() + 3, T() + 3).move(L() + 3, T() + 3);
  f.leave(s);
  pc::Frame view;
  ASSERT_TRUE(f.play(s, shotPoll, [&] { view = screen(L(), T(), 72, 72); }));
  EXPECT_TRUE(testing_support::matchesGolden(view, "area_editor_view"));
  EXPECT_TRUE(testing_support::matchesGolden(screen(192, 192, 32, 32), "area_editor_result"));
}

TEST_F(AreaEditorTest, BoxAtTheRightEdgeShowsOnlyTheClippedArea) {
  const ScreenLayout& l = f.layout();
  const int x0 = l.drawRight - 5;  // an area 6 pixels wide
  const Picture before = f.picture();
  Picture during;
  PollScript s;
  s.click(x0, 100);
  s.move(L() + 30, T() + 30);
  s.hold(L() + 2, T() + 2, left).move(L() + 2, T() + 2).move(L() + 2, T() + 2);
  f.leave(s);
  ASSERT_TRUE(f.play(s, 5, [&] { during = f.picture(); }));
  EXPECT_TRUE(f.areaIs(before));
  // The view frame ends at L + 4w + 5 for w = 5; the columns beyond it are untouched,
  // and each cell's top-left pixel shows its area pixel.
  const int frameRight = L() + 4 * 5 + 5;
  for (int y = T(); y <= T() + 4 * 15 + 5; ++y) {
    EXPECT_EQ(during.at(frameRight + 1, y), before.at(frameRight + 1, y)) << "row " << y;
    EXPECT_EQ(during.at(frameRight, y), 1) << "frame, row " << y;
  }
  for (int r = 5; r <= 15; ++r)
    for (int c = 0; c <= 5; ++c)
      EXPECT_EQ(during.at(L() + 1 + 4 * c, T() + 1 + 4 * r), before.at(x0 + c, 100 + r)) << c << ", " << r;
}

TEST_F(AreaEditorTest, ResizingStopsWhereTheViewFillsTheArea) {
  const ScreenLayout& l = f.layout();
  PollScript s;
  s.move(20, 50)
      .hold(20, 50, right)
      .hold(l.drawRight, l.drawBottom - 1, right)
      .move(l.drawRight, l.drawBottom - 1);
  ASSERT_TRUE(f.play(s));
  EXPECT_EQ(f.ed().tools.toolBoxWidth, (l.drawRight - l.drawLeft - 2) / 4);
  EXPECT_EQ(f.ed().tools.toolBoxHeight, (l.drawBottom - l.drawTop - 2) / 4);
}

}  // namespace
}  // namespace tess
