#include "scan/merge_retrieved.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

#include "scan/merge_fixture.h"
#include "scan/overview.h"
#include "scan/reduced_image.h"

namespace tess {
namespace {

using testing::MergeScript;

// A picture as the retrieve flow leaves it in the ReducedImage: rows of rowBytes,
// rowsPerBlock to a 64 KB block.
struct RetrievedCase {
  const char* name;
  uint16_t width, rows, rowBytes, rowsPerBlock;
  Combine combine;
  bool merged;
};
void PrintTo(const RetrievedCase& c, std::ostream* os) { *os << c.name; }

class MergeRetrievedTest : public ::testing::TestWithParam<RetrievedCase> {};

TEST_P(MergeRetrievedTest, PlacesThePictureOnThePage) {
  const RetrievedCase& c = GetParam();
  testing::EditorRun run;
  ASSERT_FALSE(run.start().has_value()) << run.host.console;
  Editor& e = *run.ed;
  testing::scramblePage(e, 7);
  setReducedImageGeometry(e, c.rows, c.width, static_cast<uint16_t>(uint32_t{c.rowsPerBlock} * c.rowBytes),
                          c.rowBytes, c.rowsPerBlock);
  const BitImage picture = reducedImage(e);
  ASSERT_EQ(picture.rows, c.rows);
  uint32_t seed = 9;
  for (int y = 0; y < picture.rows; ++y)
    for (int b = 0; b < c.rowBytes; ++b) {
      seed = seed * 1103515245u + 12345u;
      e.pc.memory().write8(picture.rowAddress(y) + static_cast<uint32_t>(b),
                           static_cast<uint8_t>(seed >> 16));
    }
  buildOverview(e);
  placeOverview(e, OverviewLayout::left);
  const OverviewFrame f = e.scan.overview;
  const std::vector<uint8_t> before = testing::pageBytes(e);
  const std::vector<uint8_t> memory = testing::memorySnapshot(e);
  const int hidden = run.machine->mouse().hideCounter();

  MergeScript script;
  script.move(f.x0 + 4, f.y0).click();
  script.move(f.x0 + 100, f.y0 + 50).click().click(testing::rightDown);
  script.click();
  testing::playMerge(run, script);
  mergeRetrievedPicture(e, c.combine == Combine::overlay ? 1 : 0, c.width);

  const int pw = c.width / 4, ph = e.scan.preview.rows;
  const testing::MergeRect r{16, 0, 400, 250, std::min(pw - 4, 216) * 4, std::min(ph - 3, 198) * 5};
  const std::vector<uint8_t> expected =
      c.merged ? testing::referenceMerge(e, before, picture, r, c.combine) : before;
  EXPECT_TRUE(testing::pageBytes(e) == expected);
  EXPECT_EQ(run.machine->mouse().hideCounter(), hidden);
  const std::vector<uint8_t> after = testing::memorySnapshot(e);
  const uint32_t reducedStart = pc::Memory::linear(e.display.work.reducedImage, 0);
  EXPECT_TRUE(std::equal(after.begin() + reducedStart, after.begin() + reducedStart + 0x10000,
                         memory.begin() + reducedStart))
      << "the picture itself is left as it was";
}

const Combine replace = Combine::replace;

INSTANTIATE_TEST_SUITE_P(
    Pictures, MergeRetrievedTest,
    ::testing::Values(
        // A full page for merge keeps its left 840 pixels, 624 rows of 105 bytes a block.
        RetrievedCase{"FullPageLeft840", 840, 1242, 105, 624, replace, true},
        RetrievedCase{"SixHundredBy300Overlay", 600, 300, 75, 873, Combine::overlay, true},
        // 64-byte rows fill a block to its last byte: 1024 rows of them.
        RetrievedCase{"Width512", 512, 1242, 64, 1024, replace, true},
        // A width under 8 is one byte a row; its 2-pixel preview leaves nothing to select.
        RetrievedCase{"Width5", 8, 400, 1, 0xFFFF, replace, false}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace tess
