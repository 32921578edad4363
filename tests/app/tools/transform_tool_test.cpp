// The Cut list's tools and the rotate icon driven through the main loop on every
// adapter: each case chooses the tool, clicks on a screen full of noise and compares
// the whole drawing area with a picture worked out here pixel by pixel from the one
// before; then one undo click brings the old picture back and a second one the new.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tools/scale.h"
#include "transform_fixture.h"
#include "ui/icon_bar.h"

namespace tess {
namespace {

using pc::AdapterKind;
using testing::Picture;
using testing::PollScript;

enum class Op { mirrorH, mirrorV, rotate, copy, move, scale };

struct TransformCase {
  const char* name;
  AdapterKind adapter;
  Op op;
  int x, y;            // the first click: the outline's top-left corner
  int w, h;            // the tool box then
  int x2 = 0, y2 = 0;  // move, copy, scale: the second click
  int w2 = 0, h2 = 0;  // scale: the tool box resized to this before the second click (0: kept)
};

struct Box {
  int left, top, right, bottom;
};

// The box under an outline at (x, y), cut to the drawing area.
Box boxAt(const ScreenLayout& l, int x, int y, int w, int h) {
  return {x, std::max<int>(y, l.drawTop), std::min<int>(x + w, l.drawRight),
          std::min<int>(y + h, l.drawBottom)};
}

// Where scaling takes destination position i from: stated here for the simple
// ratios; any other (a box cut by the area's edges) follows the axis rule, which has
// tests of its own.
int scaledFrom(int from, int to, int i) {
  if (from == to) return i;
  if (from == 2 * to) return 2 * i;
  if (to == 2 * from) return std::min((i + 1) / 2, from - 1);
  std::vector<int16_t> positions(static_cast<size_t>(to));
  scalePositions(static_cast<int16_t>(from), static_cast<int16_t>(to), positions);
  return positions[static_cast<size_t>(i)];
}

Picture expected(const TransformCase& c, const ScreenLayout& l, const Picture& before) {
  Picture p = before;
  switch (c.op) {
    case Op::mirrorH: {
      const Box b = boxAt(l, c.x, c.y, c.w, c.h);
      for (int y = b.top; y < b.bottom; ++y)
        for (int i = 0; b.left + i < b.right; ++i) p.set(b.left + i, y, before.at(b.right - 1 - i, y));
      break;
    }
    case Op::mirrorV: {
      const Box b = boxAt(l, c.x, c.y, c.w, c.h);
      for (int k = 0; b.top + k < b.bottom; ++k)
        for (int x = b.left; x < b.right; ++x) p.set(x, b.top + k, before.at(x, b.bottom - 1 - k));
      break;
    }
    case Op::rotate: {
      // The box is kept inside the area, then turned as the square it holds.
      const int x = c.x + c.w > l.drawRight ? l.drawRight - c.w : c.x;
      const int y = c.y + c.h > l.drawBottom ? l.drawBottom - c.h : c.y;
      const Box b = boxAt(l, x, y, c.w, c.h);
      const int n = std::min(b.right - b.left, b.bottom - b.top);
      for (int r = 0; r <= n; ++r)
        for (int k = 0; k <= n; ++k) p.set(b.left + k, b.top + r, before.at(b.left + r, b.top + n - k));
      break;
    }
    case Op::copy:
    case Op::move: {
      const Box s = boxAt(l, c.x, c.y, c.w, c.h);
      const int sw = s.right - s.left, sh = s.bottom - s.top;
      const int dx = std::min(c.x2, l.drawRight - sw);
      const int dy = std::min(c.y2, l.drawBottom - sh);
      if (c.op == Op::move)
        for (int y = s.top; y <= s.bottom; ++y)
          for (int x = s.left; x <= s.right; ++x) p.set(x, y, 1);
      for (int j = 0; j <= sh; ++j)
        for (int i = 0; i <= sw; ++i) p.set(dx + i, dy + j, before.at(s.left + i, s.top + j));
      break;
    }
    case Op::scale: {
      const Box s = boxAt(l, c.x, c.y, c.w, c.h);
      const Box d = c.w2 == 0 ? boxAt(l, c.x2, c.y2, c.w, c.h) : boxAt(l, c.x2, c.y2, c.w2, c.h2);
      const int sw = s.right - s.left, sh = s.bottom - s.top;
      const int dw = d.right - d.left, dh = d.bottom - d.top;
      if (sw == 0 || sh == 0) break;  // nothing to take pixels from
      for (int j = 0; j < dh; ++j)
        for (int i = 0; i < dw; ++i)
          p.set(d.left + i, d.top + j,
                before.at(s.left + scaledFrom(sw, dw, i), s.top + scaledFrom(sh, dh, j)));
      break;
    }
  }
  return p;
}

class TransformToolTest : public ::testing::TestWithParam<TransformCase> {};

TEST_P(TransformToolTest, MatchesThePixelReferenceAndUndoes) {
  const TransformCase& c = GetParam();
  testing::TransformFixture f(c.adapter);
  ASSERT_TRUE(f.start());
  f.noise();
  PollScript choose;
  switch (c.op) {
    case Op::move:
      f.chooseCut(choose, 0);
      break;
    case Op::copy:
      f.chooseCut(choose, 1);
      break;
    case Op::mirrorH:
      f.chooseCut(choose, 2);
      break;
    case Op::mirrorV:
      f.chooseCut(choose, 3);
      break;
    case Op::scale:
      f.chooseCut(choose, 4);
      break;
    case Op::rotate:
      f.chooseIcon(choose, iconRotate);
      break;
  }
  ASSERT_TRUE(f.play(choose));
  f.ed().tools.toolBoxWidth = static_cast<int16_t>(c.w);
  f.ed().tools.toolBoxHeight = static_cast<int16_t>(c.h);
  const Picture before = f.picture();

  PollScript act;
  act.click(c.x, c.y);
  if (c.op == Op::copy || c.op == Op::move) act.click(c.x2, c.y2);
  if (c.op == Op::scale && c.w2 != 0) {
    // The destination box is sized with the right button, as a user does.
    act.move(c.x2, c.y2).hold(c.x2, c.y2, pc::mouse::rightButton);
    act.hold(c.x2 + c.w2, c.y2 + c.h2, pc::mouse::rightButton).move(c.x2 + c.w2, c.y2 + c.h2);
  }
  if (c.op == Op::scale) act.click(c.x2, c.y2);
  f.leave(act);
  ASSERT_TRUE(f.play(act));
  if (c.op == Op::scale && c.w2 != 0) {
    ASSERT_EQ(f.ed().tools.toolBoxWidth, c.w2) << "the resize did not take";
  }
  const Picture after = expected(c, f.layout(), before);
  EXPECT_TRUE(f.areaIs(after)) << "after the operation";

  PollScript undo;
  f.undoClick(undo);
  ASSERT_TRUE(f.play(undo));
  EXPECT_TRUE(f.areaIs(before)) << "after the undo";
  PollScript redo;
  f.undoClick(redo);
  ASSERT_TRUE(f.play(redo));
  EXPECT_TRUE(f.areaIs(after)) << "after the redo";
}

constexpr AdapterKind vga = AdapterKind::vga;
constexpr AdapterKind ega = AdapterKind::ega;
constexpr AdapterKind cga = AdapterKind::cga;
constexpr AdapterKind herc = AdapterKind::hercules;

// VGA's drawing area runs from (8, 40) to (631, 461), EGA's to (631, 331), CGA's to
// (631, 181) and Hercules' to (711, 329) while the status line is shown.
INSTANTIATE_TEST_SUITE_P(
    Cases, TransformToolTest,
    ::testing::Values(
        TransformCase{"MirrorHBox16", vga, Op::mirrorH, 100, 100, 16, 16},
        TransformCase{"MirrorHWideUnaligned", vga, Op::mirrorH, 13, 47, 203, 30},
        TransformCase{"MirrorHRightEdge", vga, Op::mirrorH, 621, 200, 16, 16},
        TransformCase{"MirrorVOddHeight", vga, Op::mirrorV, 101, 60, 21, 17},
        TransformCase{"MirrorVBottomEdge", vga, Op::mirrorV, 300, 456, 16, 16},
        TransformCase{"RotateBox16", vga, Op::rotate, 100, 100, 16, 16},
        TransformCase{"RotateUnaligned", vga, Op::rotate, 37, 61, 40, 40},
        TransformCase{"RotateKeptInsideRightAndBottom", vga, Op::rotate, 620, 450, 30, 30},
        // Sized while the status line was hidden: taller than the area now is.
        TransformCase{"RotateCutToSquare", vga, Op::rotate, 100, 100, 430, 430},
        TransformCase{"CopyOverlapping", vga, Op::copy, 100, 100, 32, 32, 108, 104},
        TransformCase{"MoveOverlapping", vga, Op::move, 100, 100, 32, 32, 92, 110},
        TransformCase{"CopyMovedToFitTheEdges", vga, Op::copy, 200, 200, 40, 30, 628, 458},
        TransformCase{"MoveFarAway", vga, Op::move, 21, 43, 55, 23, 400, 300},
        TransformCase{"ScaleHalf", vga, Op::scale, 100, 100, 32, 32, 300, 100, 16, 16},
        TransformCase{"ScaleDouble", vga, Op::scale, 100, 100, 32, 32, 300, 100, 64, 64},
        TransformCase{"ScaleSameSize", vga, Op::scale, 101, 99, 20, 20, 303, 201, 20, 20},
        TransformCase{"ScaleAxesApart", vga, Op::scale, 100, 100, 32, 16, 300, 100, 16, 32},
        TransformCase{"ScaleDoubleOverlapping", vga, Op::scale, 100, 100, 32, 32, 110, 110, 64, 64},
        TransformCase{"ScaleDoubleOverlappingAbove", vga, Op::scale, 100, 150, 32, 32, 90, 120, 64, 64},
        TransformCase{"ScaleHalfOverlapping", vga, Op::scale, 100, 100, 32, 32, 108, 112, 16, 16},
        TransformCase{"ScaleFromTheRightEdge", vga, Op::scale, 631, 100, 16, 16, 300, 100, 16, 16},
        TransformCase{"ScaleToTheRightEdge", vga, Op::scale, 100, 100, 16, 16, 631, 100},
        // The second box, as large as the first, is cut by the right and bottom edges.
        TransformCase{"ScaleOntoABoxPastTheEdges", vga, Op::scale, 100, 100, 200, 200, 500, 350},
        TransformCase{"CgaScaleOntoABoxPastTheEdges", cga, Op::scale, 300, 50, 100, 100, 560, 120},
        TransformCase{"EgaMirrorV", ega, Op::mirrorV, 77, 300, 50, 40},
        TransformCase{"EgaScaleDouble", ega, Op::scale, 400, 250, 20, 20, 380, 230, 40, 40},
        TransformCase{"CgaMirrorH", cga, Op::mirrorH, 13, 47, 100, 41},
        TransformCase{"CgaMirrorV", cga, Op::mirrorV, 50, 41, 30, 31},
        TransformCase{"CgaRotate", cga, Op::rotate, 99, 50, 40, 40},
        TransformCase{"CgaRotateCutToSquare", cga, Op::rotate, 300, 60, 150, 150},
        TransformCase{"CgaCopyOverlapping", cga, Op::copy, 100, 60, 33, 33, 111, 71},
        TransformCase{"CgaMoveToTheBottomEdge", cga, Op::move, 100, 60, 33, 33, 300, 180},
        TransformCase{"CgaScaleDoubleOverlapping", cga, Op::scale, 100, 61, 24, 24, 105, 65, 48, 48},
        TransformCase{"HerculesMirrorH", herc, Op::mirrorH, 695, 100, 16, 37},
        TransformCase{"HerculesMirrorV", herc, Op::mirrorV, 123, 41, 77, 63},
        TransformCase{"HerculesRotate", herc, Op::rotate, 650, 290, 50, 50},
        TransformCase{"HerculesMove", herc, Op::move, 300, 100, 40, 40, 310, 95},
        TransformCase{"HerculesScaleHalfOverlapping", herc, Op::scale, 200, 101, 40, 40, 210, 111, 20, 20}),
    [](const auto& p) { return std::string(p.param.name); });

// The two-click tools between their clicks.
class CutToolTest : public ::testing::Test {
 protected:
  CutToolTest() : f(AdapterKind::vga) {}
  void SetUp() override {
    ASSERT_TRUE(f.start());
    f.noise();
  }
  testing::TransformFixture f;
};

TEST_F(CutToolTest, ResizeAfterTheFirstMoveClickDropsTheSource) {
  PollScript s;
  f.chooseCut(s, 0);
  ASSERT_TRUE(f.play(s));
  const Picture before = f.picture();
  PollScript act;
  act.click(100, 100).move(200, 150);
  act.hold(200, 150, pc::mouse::rightButton).hold(240, 180, pc::mouse::rightButton).move(240, 180);
  f.leave(act);
  ASSERT_TRUE(f.play(act));
  EXPECT_TRUE(f.areaIs(before)) << "no source mark, no outline";
  EXPECT_EQ(f.ed().tools.moveCopyPhase, MoveCopyPhase::pickSource);
  EXPECT_EQ(f.ed().tools.toolBoxWidth, 40);
}

TEST_F(CutToolTest, LeavingBetweenTheClicksStartsAgain) {
  PollScript s;
  f.chooseCut(s, 1);
  ASSERT_TRUE(f.play(s));
  const Picture before = f.picture();
  PollScript act;
  act.click(100, 100).move(200, 150);
  f.leave(act);
  // Back in the area the next click picks a source again instead of pasting.
  act.click(300, 300).move(310, 310);
  f.leave(act);
  ASSERT_TRUE(f.play(act));
  EXPECT_TRUE(f.areaIs(before));
  EXPECT_EQ(f.ed().tools.sourceBox.left, 300);
}

TEST_F(CutToolTest, ScaleKeepsTheCursorInTheAreaBetweenItsClicks) {
  PollScript s;
  f.chooseCut(s, 4);
  ASSERT_TRUE(f.play(s));
  const ScreenLayout& l = f.layout();
  const MouseState& m = f.ed().display.mouse;
  PollScript first;
  first.click(100, 100).move(300, 10);
  ASSERT_TRUE(f.play(first));
  EXPECT_EQ(m.y, l.drawTop);
  PollScript down;
  down.move(300, l.maxY);
  ASSERT_TRUE(f.play(down));
  EXPECT_EQ(m.y, l.drawBottom - 1) << "the area's last row would count as leaving it";
  EXPECT_FALSE(f.ed().app.toolIdle);
  PollScript second;
  second.click(300, 300).move(300, 10);
  ASSERT_TRUE(f.play(second));
  EXPECT_EQ(m.y, 10);
  EXPECT_FALSE(f.ed().tools.scaleSourcePicked);
}

}  // namespace
}  // namespace tess
