/*
 * Checks that merging a picture into the page, drawing on the screen and saving a screen rectangle
 * change exactly the bits they should. The merge tests fill the page and both sources with
 * pseudo-random bytes, work out the result pixel by pixel in a memory snapshot, run the merge and
 * compare the two, so a stray write fails as well as a wrong pixel. The screen tests read back
 * single pixels or whole snapshots, and the last one checks how oversized geometries are cut. Each
 * test starts its own editor in SetUp, and a set bit is white throughout.
 */
#include "scan/bitblt.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "scan/reduced_image.h"
#include "scan/scan_fixture.h"

namespace tess {
namespace {

using testing::EditorRun;

// Fills memory with a repeatable sequence: the same seed gives the same bytes. Bits 16 to 23 are
// taken because the low bits of such a generator repeat after a short period. Addresses count on
// linearly from the segment's start, so a region may be longer than 64 KB.
void scrambleRegion(Editor& ed, uint16_t segment, uint32_t bytes, uint32_t seed) {
  for (uint32_t i = 0; i < bytes; ++i) {
    seed = seed * 1103515245u + 12345u;
    ed.pc.memory().write8(pc::Memory::linear(segment, 0) + i, static_cast<uint8_t>(seed >> 16));
  }
}

// A source picture of its own geometry: 600 pixels in rows of 76 bytes, 400 rows to a
// segment, 700 rows.
constexpr int sourceWidth = 600;
// One byte more than the 75 that 600 pixels need, so code that derives the row length from the
// width reads the wrong rows.
constexpr int sourceRowBytes = 76;
// 400 rows of 76 bytes take 30400 bytes, less than a segment, so row 400 starts at the next
// segment and not right after row 399.
constexpr int sourceRowsPerSegment = 400;
constexpr int sourceRows = 700;
// The ScanBuffer strip: 840-pixel lines.
constexpr int stripLineBytes = 105;
constexpr int stripLines = 300;

// Reads source pixels by plain arithmetic, independent of the code under test, to build the
// reference.
struct Source {
  uint16_t segment;
  int rowBytes, rowsPerSegment, width, rows;
  // Segments lie 1000h paragraphs, or 64 KB, apart. With 400 rows of 76 bytes, pixel (10, 401) is
  // in the second segment at offset 1 x 76 + 1, bit 5. Coordinates must not be negative.
  int pixel(const Editor& ed, int x, int y) const {
    const uint32_t at =
        pc::Memory::linear(static_cast<uint16_t>(segment + 0x1000 * (y / rowsPerSegment)), 0) +
        static_cast<uint32_t>((y % rowsPerSegment) * rowBytes + x / 8);
    return ed.pc.memory().read8(at) >> (7 - x % 8) & 1;
  }
};

// Positions and sizes are in overview units: 4 pixels across and overviewRowFactor rows down. The
// fine offsets are in single pixels and rows, and are added to the source position only.
struct MergeCase {
  std::string name;
  int16_t sourceX, sourceY, pageX, pageY, width, height;
  Combine combine;
  StripSource source;
  int16_t fineX, fineY;
};
void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.name; }

// The shift cases start at source pixel 12 + fine and page pixel 40 or 44. With fine 4 the source
// starts at pixel 16, so at page pixel 40 no shift is needed; at page pixel 44 that happens with
// fine 0. The later cases each cross one edge or bank.
std::vector<MergeCase> mergeCases() {
  std::vector<MergeCase> cases;
  // Every bit alignment between source and page: the page position is a multiple of
  // 4, so page x 10 and 11 with fine x 0 to 7 give every shift twice.
  for (int16_t fine = 0; fine < 8; ++fine)
    for (const Combine c : {Combine::replace, Combine::overlay}) {
      const std::string mode = c == Combine::replace ? "Replace" : "Overlay";
      cases.push_back({"Shift" + std::to_string(fine) + mode, 3, 5, 10, 7, 37, 23, c,
                       StripSource::reducedImage, fine, static_cast<int16_t>(fine % 3)});
      cases.push_back({"Shift" + std::to_string(fine) + mode + "OddPage", 3, 5, 11, 7, 37, 23, c,
                       StripSource::reducedImage, fine, 0});
    }
  cases.push_back(
      {"PastTheRightEdge", 2, 0, 300, 20, 60, 10, Combine::replace, StripSource::reducedImage, 3, 0});
  cases.push_back(
      {"PastTheBottomEdge", 0, 1, 20, 240, 30, 40, Combine::overlay, StripSource::reducedImage, 5, 0});
  cases.push_back(
      {"BottomRightCorner", 1, 1, 310, 246, 40, 40, Combine::replace, StripSource::reducedImage, 7, 2});
  cases.push_back(
      {"AcrossPageBanks", 0, 70, 0, 75, 50, 20, Combine::replace, StripSource::reducedImage, 1, 0});
  cases.push_back(
      {"AcrossSourceSegments", 5, 75, 4, 4, 40, 10, Combine::overlay, StripSource::reducedImage, 6, 0});
  // Source columns run from 560 to 639, but the source ends at 599, so the last 40 page columns
  // must stay as they were.
  cases.push_back(
      {"PastTheSourceEnd", 140, 130, 0, 0, 20, 20, Combine::replace, StripSource::reducedImage, 0, 0});
  // The first five columns and three rows would come from before the source's origin and must
  // leave the page alone.
  cases.push_back(
      {"NegativeFineOffsets", 0, 0, 5, 5, 10, 4, Combine::replace, StripSource::reducedImage, -5, -3});
  cases.push_back(
      {"ScanBufferStrip", 4, 2, 33, 100, 40, 30, Combine::replace, StripSource::scanBuffer, 3, 1});
  // Asks for 316 x 4 = 1264 columns from a strip of 840; the page beyond column 839 must not
  // change.
  cases.push_back(
      {"ScanBufferFullWidth", 0, 0, 0, 0, 316, 60, Combine::overlay, StripSource::scanBuffer, 0, 0});
  return cases;
}

class MergeIntoPageTest : public ::testing::TestWithParam<MergeCase> {
 protected:
  // A failed assertion here keeps the test body from running on an editor that did not start. The
  // three seeds differ, so data read from the wrong region shows up.
  void SetUp() override {
    ASSERT_FALSE(run.start().has_value()) << run.host.console;
    Editor& e = ed();
    testing::scramblePage(e, 7);
    scrambleRegion(e, e.display.work.reducedImage, 0x20000, 11);
    scrambleRegion(e, e.display.work.scanBuffer, 0x10000, 13);
    setReducedImageGeometry(e, sourceRows, sourceWidth,
                            static_cast<uint16_t>(sourceRowsPerSegment * sourceRowBytes), sourceRowBytes,
                            sourceRowsPerSegment);
    e.scan.bufferStrip = {stripLineBytes, stripLines};
  }
  Editor& ed() { return *run.ed; }
  // For the strip, 65536 / 105 gives 624 lines to a segment, so its 300 lines stay in the first
  // one.
  Source source(StripSource s) {
    if (s == StripSource::scanBuffer)
      return {ed().display.work.scanBuffer, stripLineBytes, 0x10000 / stripLineBytes, stripLineBytes * 8,
              stripLines};
    return {ed().display.work.reducedImage, sourceRowBytes, sourceRowsPerSegment, sourceWidth, sourceRows};
  }
  EditorRun run;
};

TEST_P(MergeIntoPageTest, MatchesPixelByPixelReferenceAndWritesNothingElse) {
  const MergeCase& c = GetParam();
  Editor& e = ed();
  const int f = e.app.overviewRowFactor;
  const Source src = source(c.source);
  std::vector<uint8_t> expected = testing::memorySnapshot(e);
  // The reference: every page pixel of the placed rectangle that is on the page and
  // whose source pixel is inside the source.
  for (int dy = 0; dy < c.height * f; ++dy)
    for (int dx = 0; dx < c.width * 4; ++dx) {
      const int px = c.pageX * 4 + dx, py = c.pageY * f + dy;
      const int sx = c.sourceX * 4 + c.fineX + dx, sy = c.sourceY * f + c.fineY + dy;
      // Signed arithmetic lets positions before the source show as negative; they must be dropped
      // before pixel() is called.
      if (px >= page::width || py >= page::height || sx < 0 || sy < 0 || sx >= src.width || sy >= src.rows)
        continue;
      const uint32_t at = testing::pageByteAddress(e, px, py);
      const auto bit = static_cast<uint8_t>(0x80 >> (px % 8));
      // Replace takes the source bit. Overlay leaves a pixel white only if both source and page
      // are white, so black from either side stays.
      const bool white = src.pixel(e, sx, sy) && (c.combine == Combine::replace || (expected[at] & bit) != 0);
      expected[at] = static_cast<uint8_t>(white ? expected[at] | bit : expected[at] & ~bit);
    }

  mergeIntoPage(e, c.sourceX, c.sourceY, c.pageX, c.pageY, c.width, c.height, c.combine, c.source, c.fineX,
                c.fineY);

  const std::vector<uint8_t> actual = testing::memorySnapshot(e);
  ASSERT_EQ(actual.size(), expected.size());
  // Compared byte by byte so that a failure names the first wrong address.
  for (size_t i = 0; i < actual.size(); ++i)
    ASSERT_EQ(actual[i], expected[i]) << "first difference at linear address 0x" << std::hex << i;
}

INSTANTIATE_TEST_SUITE_P(Merges, MergeIntoPageTest, ::testing::ValuesIn(mergeCases()),
                         [](const auto& param) { return param.param.name; });

class ScreenTransferTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(run.start().has_value()) << run.host.console; }
  Editor& ed() { return *run.ed; }
  EditorRun run;
};

TEST_F(ScreenTransferTest, PreviewRegionLandsBitExactAndOverlayKeepsBlack) {
  Editor& e = ed();
  // A 50 x 12 preview of stripes: pixel (x, y) black when (x + y) % 3 == 0.
  e.scan.preview = {50, 12};
  const BitImage p = stripPreviewImage(e);
  // The stripes also fill the padding columns 50 to 55 of each 7-byte row, so a copy that runs
  // past the preview's width leaves black pixels on the white background.
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 56; ++x) {
      const uint32_t at = p.rowAddress(y) + static_cast<uint32_t>(x / 8);
      const uint8_t b = e.pc.memory().read8(at);
      const auto bit = static_cast<uint8_t>(0x80 >> (x % 8));
      e.pc.memory().write8(at, static_cast<uint8_t>((x + y) % 3 == 0 ? b & ~bit : b | bit));
    }
  for (const Combine combine : {Combine::replace, Combine::overlay}) {
    SCOPED_TRACE(combine == Combine::replace ? "replace" : "overlay");
    // Screen: black left half, white right half around the target.
    for (int y = 100; y < 120; ++y)
      for (int x = 90; x < 160; ++x) testing::setScreenPixel(e, x, y, x >= 120);
    // Asking for more than the preview holds draws the rest of the preview only.
    drawPreviewRegion(e, 101, 103, 80, 30, 7, 2, combine);
    EXPECT_EQ(e.scan.transfer.sourceX, 7);
    EXPECT_EQ(e.scan.transfer.sourceY, 2);
    for (int y = 100; y < 120; ++y)
      for (int x = 90; x < 160; ++x) {
        const int before = x >= 120;
        const bool inside = x >= 101 && x < 101 + 43 && y >= 103 && y < 103 + 10;
        // The stripe formula in preview coordinates: screen (101, 103) shows preview pixel (7, 2),
        // and 9 % 3 is 0, so it is black.
        const int src = inside ? ((x - 101 + 7) + (y - 103 + 2)) % 3 != 0 : 1;
        const int want = !inside ? before : combine == Combine::replace ? src : (src & before);
        ASSERT_EQ(testing::screenPixel(e, x, y), want) << x << "," << y;
      }
  }
}

TEST_F(ScreenTransferTest, ImageRegionRecordsItsSourceAndStopsAtTheScreenEdge) {
  Editor& e = ed();
  testing::scramblePage(e, 3);
  const ScreenLayout& l = e.display.layout;
  // From the page at x 613: the region would run 40 pixels past the right edge.
  drawImageRegion(e, 613, 200, 67, 5, -4, 100, ImageSource::page);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x <= l.maxX - 613; ++x)
      ASSERT_EQ(testing::screenPixel(e, 613 + x, 200 + y), testing::pagePixel(e, x, 100 + y))
          << x << "," << y;

  setReducedImageGeometry(e, 321, 500, 0, 63, 0);
  drawImageRegion(e, 100, 100, 10, 10, 0, 0, ImageSource::reducedImage);
  EXPECT_EQ(e.scan.transfer.widthLimit, 500);
  EXPECT_EQ(e.scan.transfer.height, 321);
  // A 128-byte line is 1024 pixels, and 65536 / 128 leaves 512 lines as the height.
  e.scan.bufferStrip = {128, 2000};  // more lines than one segment holds
  drawImageRegion(e, 100, 100, 10, 10, 0, 0, ImageSource::scanBuffer);
  EXPECT_EQ(e.scan.transfer.widthLimit, 1024);
  EXPECT_EQ(e.scan.transfer.height, 512);
}

TEST_F(ScreenTransferTest, ScreenRectangleRoundTripsAndStaysInItsBuffers) {
  Editor& e = ed();
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) testing::setScreenPixel(e, x, y, (x * 7 + y * 3) % 5 != 0);
  const std::vector<uint8_t> before = testing::memorySnapshot(e);
  // Hanging off the right and bottom edges, and more rows than the 12 KB hold.
  saveScreenRect(e, 600, 400, 41, 400);
  // Blackens the whole screen, so pixels that come back can only be from the restore.
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) testing::setScreenPixel(e, x, y, 0);
  restoreScreenRect(e, 600, 400, 41, 400);
  const std::vector<uint8_t> after = testing::memorySnapshot(e);
  const uint32_t screenSave = pc::Memory::linear(e.display.work.screenSave, 0);
  for (uint32_t i = 0; i < after.size(); ++i) {
    // The save buffer is expected to change; the bytes on either side of it are still compared.
    if (i >= screenSave && i < screenSave + screenSaveBytes) continue;
    if (i >= 0xA0000 && i < 0xA0000 + 80 * 480) {
      const uint32_t offset = i - 0xA0000;
      // The rectangle starts at byte 600 / 8 = 75 and row 400, so five bytes in each of the last
      // 80 rows return and the rest stays black.
      const bool restored = offset % 80 >= 75 && offset / 80 >= 400;
      ASSERT_EQ(after[i], restored ? before[i] : 0) << "screen offset " << offset;
      continue;
    }
    ASSERT_EQ(after[i], before[i]) << "linear address 0x" << std::hex << i;
  }
}

TEST_F(ScreenTransferTest, GeometriesLargerThanTheirRegionsAreCutToThem) {
  Editor& e = ed();
  // As a malformed picture file might describe itself: more rows and pixels than the
  // 128 KB and the rows hold.
  setReducedImageGeometry(e, 5000, 4000, 0, 100, 1000);
  const BitImage r = reducedImage(e);
  EXPECT_EQ(r.rowsPerSegment, 655);
  EXPECT_EQ(r.rows, 2 * 655);
  EXPECT_EQ(r.width, 800);
  // 2000 pixels take 250 bytes a row, so 10240 bytes hold 40 rows.
  e.scan.preview = {2000, 400};
  const BitImage p = stripPreviewImage(e);
  EXPECT_EQ(p.rows, 10240 / 250);
  e.scan.overviewRows = 900;
  EXPECT_EQ(overviewImage(e).rows, 256);
}

}  // namespace
}  // namespace tess
