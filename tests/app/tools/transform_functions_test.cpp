// The transforms as functions over a screen rectangle: the scaling rule along one
// axis, four quarter turns, and rectangles the functions refuse (the screen and the
// buffers stay as they were).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/area_editor.h"
#include "tools/mirror.h"
#include "tools/rotate.h"
#include "tools/scale.h"
#include "tools/transform.h"
#include "transform_fixture.h"
#include "ui/icon_bar.h"

namespace tess {
namespace {

using pc::AdapterKind;
using testing::Picture;
using testing::PollScript;

struct AxisCase {
  const char* name;
  int16_t from, to;
  std::vector<int16_t> positions;
};

std::vector<int16_t> evens(int n) {
  std::vector<int16_t> v;
  for (int i = 0; i < n; ++i) v.push_back(static_cast<int16_t>(2 * i));
  return v;
}
std::vector<int16_t> doubled(int n) {
  std::vector<int16_t> v{0};
  for (int i = 1; i < n; ++i) v.insert(v.end(), {static_cast<int16_t>(i), static_cast<int16_t>(i)});
  v.push_back(static_cast<int16_t>(n - 1));
  return v;
}

class ScalePositionsTest : public ::testing::TestWithParam<AxisCase> {};

TEST_P(ScalePositionsTest, TakesTheSourcePositionsOfTheRule) {
  const AxisCase& c = GetParam();
  std::vector<int16_t> out(static_cast<size_t>(c.to), -1);
  scalePositions(c.from, c.to, out);
  EXPECT_EQ(out, c.positions);
}

INSTANTIATE_TEST_SUITE_P(
    Axes, ScalePositionsTest,
    ::testing::Values(AxisCase{"Half", 32, 16, evens(16)}, AxisCase{"Double", 32, 64, doubled(32)},
                      AxisCase{"Same", 5, 5, {0, 1, 2, 3, 4}}, AxisCase{"FiveToThree", 5, 3, {0, 1, 3}},
                      AxisCase{"ThreeToFive", 3, 5, {0, 1, 2, 2, 2}},
                      AxisCase{"OneToFour", 1, 4, {0, 0, 0, 0}}, AxisCase{"FourToOne", 4, 1, {0}}),
    [](const auto& p) { return std::string(p.param.name); });

class TransformFunctionsTest : public ::testing::TestWithParam<AdapterKind> {
 protected:
  TransformFunctionsTest() : f(GetParam()) {}
  void SetUp() override {
    ASSERT_TRUE(f.start());
    f.noise();
  }
  testing::TransformFixture f;
};

TEST_P(TransformFunctionsTest, FourQuarterTurnsGiveThePixelsBack) {
  const Picture before = f.picture();
  const FarPointer buffer = undoRegion(f.ed());
  for (int turn = 0; turn < 4; ++turn) {
    saveRegion(f.ed(), 21, 43, 37, 37, buffer);
    rotateQuarter(f.ed(), 21, 43, 37, 37, buffer);
    if (turn == 0) {
      // The top row has become the right column.
      for (int i = 0; i <= 37; ++i)
        EXPECT_EQ(getPixel(f.ed(), 58, static_cast<int16_t>(43 + i)), before.at(21 + i, 43));
    }
  }
  EXPECT_TRUE(f.areaIs(before));
}

TEST_P(TransformFunctionsTest, RefusedRectanglesChangeNothing) {
  Editor& ed = f.ed();
  const ScreenLayout& l = ed.display.layout;
  const FarPointer buffer = undoRegion(ed);
  saveRegion(ed, 100, 60, 20, 10, buffer);
  const Picture before = f.picture();
  rotateQuarter(ed, 100, 60, 20, 10, buffer);                               // not a square
  rotateQuarter(ed, static_cast<int16_t>(l.maxX - 5), 60, 10, 10, buffer);  // off the screen
  rotateQuarter(ed, 100, 60, 20, 20, {buffer.segment, 0xFFC0});             // past the segment
  flipHorizontal(ed, static_cast<int16_t>(l.maxX - 5), 60, 10, 10);
  flipVertical(ed, 100, static_cast<int16_t>(l.maxY - 3), 10, 10);
  flipHorizontal(ed, -3, 60, 10, 10);
  scaleRegion(ed, 100, 60, 0, 10, 200, 60, 10, 10);  // no source pixels
  scaleRegion(ed, 100, 60, 10, 10, 200, 60, 10, 0);  // no destination
  scaleRegion(ed, 100, 60, 10, 10, static_cast<int16_t>(l.maxX - 5), 60, 10, 10);
  // Buffers for an area whose view would leave the screen: nothing is saved or drawn,
  // and the editor returns without waiting for input.
  editMagnified(ed, 100, 60, 300, 200, buffer);
  EXPECT_TRUE(f.areaIs(before));
}

INSTANTIATE_TEST_SUITE_P(Adapters, TransformFunctionsTest,
                         ::testing::Values(AdapterKind::vga, AdapterKind::cga, AdapterKind::hercules),
                         [](const auto& p) {
                           return std::string(p.param == AdapterKind::vga   ? "Vga"
                                              : p.param == AdapterKind::cga ? "Cga"
                                                                            : "Hercules");
                         });

}  // namespace
}  // namespace tess
