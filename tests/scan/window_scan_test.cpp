#include "scan/window_scan.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "scan/capture_fixture.h"
#include "scan/merge_fixture.h"

namespace tess {
namespace {

struct ShortStripCase {
  const char* name;
  int documentLines;
  int16_t overlap;
};
void PrintTo(const ShortStripCase& c, std::ostream* os) { *os << c.name; }

class ShortStripTest : public ::testing::TestWithParam<ShortStripCase> {};

// A strip of 9 lines or fewer offers nothing to merge: the page view comes back.
TEST_P(ShortStripTest, ShowsNothingToMergeAndReturnsToThePage) {
  const ShortStripCase& c = GetParam();
  testing::ScannerSetup setup;
  setup.headPixels = 512;
  testing::ScanRun scan(setup, c.documentLines);
  ASSERT_TRUE(scan.start());
  Editor& e = scan.ed();
  testing::scramblePage(e, 4);
  const std::vector<uint8_t> before = testing::pageBytes(e);
  e.scan.settings.scanWidth = 512;
  e.app.keyboardCaptured = true;  // the width list was confirmed
  int quietPolls = 0;
  scan.stopWhen = [&](const Editor&) { return ++quietPolls > 4000; };
  scan.armHand();

  runWindowScan(e, c.overlap);

  EXPECT_EQ(e.scan.bufferStrip.lines, c.documentLines);
  EXPECT_TRUE(testing::pageBytes(e) == before);
  // The drawing area shows the page again at the view's origin.
  const ScreenLayout& l = e.display.layout;
  const Viewport& v = e.display.viewport;
  for (int y = l.drawTop; y <= l.drawBottom; y += 7)
    for (int x = l.drawLeft; x <= l.drawRight; x += 5)
      ASSERT_EQ(testing::screenPixel(e, x, y),
                testing::pagePixel(e, v.originX / 8 * 8 + x - l.drawLeft, v.originY + y - l.drawTop))
          << x << "," << y;
  EXPECT_TRUE(e.app.keyboardCaptured) << "kept from the width list until a text ends";
}

INSTANTIATE_TEST_SUITE_P(Strips, ShortStripTest,
                         ::testing::Values(ShortStripCase{"FiveLinesWindow", 5, 0},
                                           ShortStripCase{"NineLinesOverlap", 9, 1}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace tess
