// A TIFF file of many pages that breaks off: the pages before the break are kept and
// the break is told, never a silent short read.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "formats/must.h"
#include "formats/readers.h"
#include "formats/writers.h"
#include "support/test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;
using testing_result::must;

uint32_t u32(const Bytes& b, std::size_t at) {
  uint32_t v = 0;
  std::memcpy(&v, b.data() + at, 4);  // libtiff writes the host's order, little-endian here
  return v;
}

// Three G4 pages, 64 x 64: white, black, white; and where each directory starts.
struct ThreePages {
  Bytes file;
  std::vector<std::size_t> directories;
  ThreePages() {
    std::vector<formats::Picture> pages;
    for (const uint8_t fill : {uint8_t{0xFF}, uint8_t{0x00}, uint8_t{0xFF}}) {
      formats::Picture p = must(formats::blankLineArt(64, 64));
      std::fill(p.bits.begin(), p.bits.end(), fill);
      pages.push_back(std::move(p));
    }
    file = must(formats::encodeG4Tiff(pages));
    EXPECT_EQ(std::memcmp(file.data(), "II*\0", 4), 0);
    for (std::size_t at = u32(file, 4); at != 0 && directories.size() < 3;) {
      directories.push_back(at);
      const uint16_t entries = static_cast<uint16_t>(file[at] | file[at + 1] << 8);
      at = u32(file, at + 2 + 12u * entries);
    }
    EXPECT_EQ(directories.size(), 3u);
  }
};

struct BreakCase {
  const char* label;
  int directory;      // the directory cut into
  std::size_t keep;   // bytes of it kept
  std::size_t pages;  // pages read
};

class BrokenOff : public ::testing::TestWithParam<BreakCase> {};

TEST_P(BrokenOff, KeepsThePagesBeforeAndTells) {
  const BreakCase& c = GetParam();
  const ThreePages three;
  Bytes cut(three.file.begin(),
            three.file.begin() + static_cast<std::ptrdiff_t>(
                                     three.directories[static_cast<std::size_t>(c.directory)] + c.keep));
  std::string brokenOff;
  const std::vector<formats::Picture> pages =
      must(formats::readPictures(std::span<const uint8_t>(cut), &brokenOff));
  ASSERT_EQ(pages.size(), c.pages);
  EXPECT_EQ(brokenOff, "broken directory");
  EXPECT_TRUE(pages[0].white(5, 5));
  if (c.pages > 1) {
    EXPECT_FALSE(pages[1].white(5, 5));
  }
  EXPECT_EQ(formats::brokenOffLine("cut.tif", pages.size(), brokenOff),
            "page " + std::to_string(c.pages + 1) + " of cut.tif: broken directory; " +
                std::to_string(c.pages) + (c.pages == 1 ? " page read" : " pages read"));
  // A caller that cannot tell of a break is refused the file.
  const sys::Result<std::vector<formats::Picture>> strict =
      formats::readPictures(std::span<const uint8_t>(cut));
  ASSERT_FALSE(strict);
  EXPECT_EQ(strict.error(), "page " + std::to_string(c.pages + 1) + ": broken directory");
}

INSTANTIATE_TEST_SUITE_P(Cuts, BrokenOff,
                         ::testing::Values(BreakCase{"atTheSecondDirectory", 1, 0, 1},
                                           BreakCase{"inTheSecondDirectory", 1, 2, 1},
                                           BreakCase{"inTheThirdDirectorysEntries", 2, 30, 2}),
                         testing_support::labelOf<BreakCase>);

TEST(BrokenOff, AWholeFileHasNoBreak) {
  const ThreePages three;
  std::string brokenOff;
  EXPECT_EQ(must(formats::readPictures(std::span<const uint8_t>(three.file), &brokenOff)).size(), 3u);
  EXPECT_EQ(brokenOff, "");
}

// The first page's own failure is the file's, as before: nothing was read.
TEST(BrokenOff, AFirstPageThatCannotBeReadFailsTheFile) {
  const ThreePages three;
  Bytes cut(three.file.begin(), three.file.begin() + static_cast<std::ptrdiff_t>(three.directories[0] + 2));
  std::string brokenOff;
  EXPECT_FALSE(formats::readPictures(std::span<const uint8_t>(cut), &brokenOff));
}

}  // namespace
