/*
 * Tests the shrinking of a page at two levels. Table cases pin the factors chosen for a drawn
 * size, and a sweep over drawn sizes checks that thinned copies fit the reduced image. The
 * end-to-end cases scramble a page, save its bytes, let a scripted mouse steer runCondense and
 * compare the resulting page with a slow pixel-by-pixel shrink of the saved bytes. The page must
 * be saved and the script installed before runCondense starts, because the run changes the page
 * and takes its input from the script.
 */
#include "scan/condense.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "scan/merge_fixture.h"
#include "scan/overview.h"
#include "scan/reduced_image.h"

namespace tess {
namespace {

using testing::MergeScript;

struct FactorCase {
  const char* name;
  int16_t width, height, overviewHeight;
  // Decides how x and y are read: a 5 leaves four lines of every five under dropOneInN, but one of
  // every five under keepOneInN.
  Reduction reduction;
  int16_t x, y;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it a failing case is printed as raw bytes.
void PrintTo(const FactorCase& c, std::ostream* os) { *os << c.name; }

class CondenseFactorsTest : public ::testing::TestWithParam<FactorCase> {};

TEST_P(CondenseFactorsTest, FollowsTheDrawnSize) {
  const FactorCase& c = GetParam();
  const CondenseFactors f = condenseFactors(c.width, c.height, c.overviewHeight);
  EXPECT_EQ(f.reduction, c.reduction);
  EXPECT_EQ(f.x, c.x);
  EXPECT_EQ(f.y, c.y);
}

const Reduction keep = Reduction::keepOneInN;
const Reduction drop = Reduction::dropOneInN;

// The limit of nine shows in TinyIsLimitedToNine: 30 of 316 columns is about one in ten and 20 of
// 248 rows about one in twelve, yet both factors stop at 9. The names become test names, so they
// must be unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Sizes, CondenseFactorsTest,
    ::testing::Values(FactorCase{"WholeOverviewKeeps82PercentSoFive", 316, 248, 248, drop, 5, 5},
                      FactorCase{"HalfIsStrongByTwo", 158, 124, 248, keep, 2, 2},
                      FactorCase{"TinyIsLimitedToNine", 30, 20, 248, keep, 9, 9},
                      FactorCase{"OnePixel", 1, 1, 248, keep, 9, 9},
                      FactorCase{"TwoHundredSquareIsFourAndSeven", 200, 200, 248, drop, 4, 7},
                      // 6 and 5 keep 66 % but 994 rows of 132 bytes overrun the two blocks.
                      FactorCase{"Ega234By170FitsAtFiveAndFive", 234, 170, 248, drop, 5, 5},
                      FactorCase{"FourAndNineBecomeFourAndEight", 200, 220, 248, drop, 4, 8},
                      FactorCase{"CgaWholeOverview", 316, 138, 138, drop, 5, 5}),
    [](const auto& p) { return std::string(p.param.name); });

// Sweeps the drawn sizes for both overview heights instead of sampling them, since the limit
// depends on the two factors together. ASSERT stops at the first bad size rather than reporting
// thousands.
TEST(CondenseFactors, EveryDrawnSizeFitsTheReducedImage) {
  for (const int16_t h : {int16_t{248}, int16_t{138}})
    for (int16_t w = 1; w <= 316; ++w)
      for (int16_t r = 1; r <= h; ++r) {
        const CondenseFactors f = condenseFactors(w, r, h);
        if (f.reduction == Reduction::dropOneInN) {
          ASSERT_TRUE(thinnedCopyFits(f.x, f.y)) << w << "x" << r << " of " << h;
        }
      }
  // Pairs just beyond the limit: 4 and 8 is an accepted result above, 4 and 9 is not. Without them
  // a thinnedCopyFits that accepted everything would pass the sweep.
  for (const auto& [x, y] : {std::pair{4, 9}, {5, 6}, {6, 5}, {9, 4}})
    EXPECT_FALSE(thinnedCopyFits(static_cast<int16_t>(x), static_cast<int16_t>(y))) << x << "," << y;
}

// The page shrunk by the rule a condense uses, pixel by pixel.
std::vector<uint8_t> referenceShrink(const std::vector<uint8_t>& page, const CondenseFactors& f, int& width,
                                     int& rows) {
  // With n = 2, keep takes 0, 2, 4 and so on. With n = 5, drop takes 0 to 3, leaves out 4, takes 5
  // to 8 and leaves out 9.
  auto kept = [&](int i, int n) { return f.reduction == keep ? i % n == 0 : (i + 1) % n != 0; };
  std::vector<int> columns, lines;
  for (int x = 0; x < page::width; ++x)
    if (kept(x, f.x)) columns.push_back(x);
  for (int y = 0; y < page::height; ++y)
    if (kept(y, f.y)) lines.push_back(y);
  // A width that is no multiple of the factor would yield one column too many: 10 columns at one
  // in three select 0, 3, 6 and 9, but 10 / 3 allows three. Rows are not cut this way.
  if (f.reduction == keep) columns.resize(static_cast<size_t>(page::width / f.x));
  width = static_cast<int>(columns.size());
  rows = static_cast<int>(lines.size());
  std::vector<uint8_t> out(static_cast<size_t>(width * rows));
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < width; ++i) {
      const int x = columns[static_cast<size_t>(i)], y = lines[static_cast<size_t>(j)];
      // The leftmost pixel is the highest bit of its byte: x = 10 lies in byte 1 and is shifted
      // down by 5. The output holds one pixel per byte, unlike the packed page.
      out[static_cast<size_t>(j * width + i)] =
          page[static_cast<size_t>(y * page::bytesPerRow + x / 8)] >> (7 - x % 8) & 1;
    }
  return out;
}

struct CondenseCase {
  const char* name;
  pc::AdapterKind adapter;
  int width, height;  // drawn, 0: the whole overview untouched
  Combine combine;
  // Feeds the reference shrink, so a wrong entry shows up as a wrong width, row count or pixel
  // rather than as a factor mismatch.
  CondenseFactors factors;
};
void PrintTo(const CondenseCase& c, std::ostream* os) { *os << c.name; }

class CondenseTest : public ::testing::TestWithParam<CondenseCase> {};

// The whole shrunk page placed at the page's top-left corner.
TEST_P(CondenseTest, MergesTheShrunkPage) {
  const CondenseCase& c = GetParam();
  testing::EditorRun run(c.adapter);
  ASSERT_FALSE(run.start().has_value()) << run.host.console;
  Editor& e = *run.ed;
  testing::scramblePage(e, 21);
  const std::vector<uint8_t> before = testing::pageBytes(e);
  placeOverview(e, OverviewLayout::centred);
  const OverviewFrame f = e.scan.overview;
  // Compared again at the end: each hiding of the mouse cursor during the run must be matched by a
  // showing.
  const int hidden = run.machine->mouse().hideCounter();

  MergeScript script;
  if (c.width == 0) {
    script.click();
  } else {
    // Both corners belong to the drawn frame, hence the -1: a width of 158 ends at x0 + 157.
    script.press(testing::rightDown)
        .drag(f.x0 + c.width - 1, f.y0 + c.height - 1, testing::rightDown)
        .release();
    script.click();
  }
  script.move(f.x0, f.y0).click();  // the whole preview
  script.move(f.x0, f.y0).click();  // placed at the corner
  script.click();                   // the view
  // Only installs the poll handler. The steps are consumed while runCondense polls, and a run that
  // keeps polling long after the last step ends in an exception instead of hanging.
  testing::playMerge(run, script);
  runCondense(e, c.combine == Combine::overlay ? 1 : 0);

  int width = 0, rows = 0;
  const std::vector<uint8_t> shrunk = referenceShrink(before, c.factors, width, rows);
  EXPECT_EQ(e.scan.reduced.width, width);
  EXPECT_EQ(e.scan.reduced.rows, rows);
  // The merge takes whole preview pixels: 4 across, rowFactor down.
  const int mergedWidth = width / 4 * 4;
  int wrong = 0;
  for (int y = 0; y < page::height; ++y)
    for (int x = 0; x < page::width; ++x) {
      int expected = before[static_cast<size_t>(y * page::bytesPerRow + x / 8)] >> (7 - x % 8) & 1;
      if (x < mergedWidth && y < rows) {
        const int s = shrunk[static_cast<size_t>(y * width + x)];
        // A set bit is white, so the AND leaves a pixel black when either the page or the shrunk
        // copy is black. Replace takes the copy's pixel whatever was there.
        expected = c.combine == Combine::overlay ? (expected & s) : s;
      }
      // The count rises only on a mismatch, and just the first four are reported singly. The total
      // is still checked below.
      if (testing::pagePixel(e, x, y) != expected && ++wrong < 5) ADD_FAILURE() << "pixel " << x << "," << y;
    }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(run.machine->mouse().hideCounter(), hidden);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, CondenseTest,
    ::testing::Values(
        CondenseCase{"WholeOverviewVga", pc::AdapterKind::vga, 0, 0, Combine::replace, {drop, 5, 5}},
        CondenseCase{"WholeOverviewOverlayCga", pc::AdapterKind::cga, 0, 0, Combine::overlay, {drop, 5, 5}},
        CondenseCase{"HalfVga", pc::AdapterKind::vga, 158, 124, Combine::replace, {keep, 2, 2}},
        CondenseCase{"TwoHundredSquareEga", pc::AdapterKind::ega, 200, 200, Combine::replace, {drop, 4, 7}},
        CondenseCase{"Ega234By170", pc::AdapterKind::ega, 234, 170, Combine::replace, {drop, 5, 5}}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace tess
