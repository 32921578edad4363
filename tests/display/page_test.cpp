#include "display/page.h"

#include <gtest/gtest.h>

#include "display/adapter.h"
#include "display/geometry.h"
#include "display/viewport.h"
#include "support/screen.h"
#include "display/display.h"

namespace tess {
namespace {

struct RowCase {
  const char* name;
  int16_t row;
  // A row takes 158 bytes and never crosses a 64 KB bank, so a bank holds 414 rows: row 413 starts
  // at 413 * 158 = 65254, and row 414 opens the next bank at offset 0.
  uint16_t bank, offset;
};

class PageRowTest : public ::testing::TestWithParam<RowCase> {};

TEST_P(PageRowTest, BankAndOffset) {
  WorkMemory w;
  // A base that is not a multiple of 0x1000 shows that the bank is added to the segment: row 414
  // must give 0x3001.
  w.segment = 0x2001;
  const PageRow r = pageRow(w, GetParam().row);
  EXPECT_EQ(r.segment, 0x2001 + 0x1000 * GetParam().bank);
  EXPECT_EQ(r.offset, GetParam().offset);
}

INSTANTIATE_TEST_SUITE_P(Rows, PageRowTest,
                         ::testing::Values(RowCase{"First", 0, 0, 0}, RowCase{"LastOfBankZero", 413, 0, 65254},
                                           RowCase{"FirstOfBankOne", 414, 1, 0}, RowCase{"Last", 1241, 2, 65254}),
                         [](const auto& p) { return std::string(p.param.name); });

// A machine with the adapter's graphics mode, WorkMemory and the layout, status line shown.
class PageFixture {
 public:
  explicit PageFixture(pc::AdapterKind kind, uint16_t adapter) : machine(config(kind)), ed(machine) {
    ed.display.adapter = adapter;
    const ScreenSize size = setGraphicsMode(machine, adapter);
    result = allocateWorkMemory(ed, adapter);
    testing_support::setLayout(ed.display.layout, size.maxX, size.maxY);
  }
  static pc::MachineConfig config(pc::AdapterKind kind) {
    pc::MachineConfig c;
    c.adapter = kind;
    return c;
  }
  uint8_t& pageByte(int16_t row, int16_t byte) {
    return *machine.memory().span(pageRow(ed.display.work, row).linear() + static_cast<uint32_t>(byte), 1);
  }
  uint8_t& screenByte(int16_t x, int16_t y) {
    const PixelAddress a = pixelAddress(ed.display, x, y);
    return *machine.memory().span(pc::Memory::linear(a.segment, a.offset), 1);
  }

  pc::Machine machine;
  Display ed;
  int16_t result = 0;
};

TEST(WorkMemory, RegionsFromTheBlock) {
  PageFixture f(pc::AdapterKind::vga, adapterVga);
  ASSERT_EQ(f.result, workMemoryReady);
  const WorkMemory& w = f.ed.display.work;
  // Segments count 16-byte paragraphs, so the page's three 64 KB banks take 0x3000 of them and the
  // ReducedImage follows directly.
  EXPECT_EQ(w.reducedImage, w.segment + 0x3000);
  EXPECT_EQ(w.undoBuffer, w.segment + 0x4000);
  EXPECT_EQ(w.overviewImage, w.segment + 0x5000);
  EXPECT_EQ(w.stripPreview, w.segment + 0x5280);
  EXPECT_EQ(w.screenSave, w.segment + 0x5500);
  // The capture area starts at the first 64 KB boundary at or after the block's start, because a
  // DMA transfer cannot cross such a boundary. A block at 0x2345 would give captureSegment 0x3000
  // and dmaPage 3.
  EXPECT_EQ(w.captureSegment % 0x1000, 0);
  EXPECT_GE(w.captureSegment, w.segment);
  EXPECT_LT(w.captureSegment - w.segment, 0x1000);
  EXPECT_EQ(w.dmaPage, w.captureSegment / 0x1000);
  EXPECT_EQ(w.scanBuffer, w.captureSegment + 0x3000);
  releaseWorkMemory(f.ed);
  EXPECT_EQ(f.ed.display.work.segment, 0);
  // Released: the same block can be had again.
  EXPECT_EQ(allocateWorkMemory(f.ed, adapterVga), workMemoryReady);
}

TEST(WorkMemory, RefusedAdapterStillAllocates) {
  PageFixture f(pc::AdapterKind::vgaMono, adapterVgaMono);
  EXPECT_EQ(f.result, workMemoryBadAdapter);
  // A bad-adapter result does not mean that no block is held: the segment is set and the memory is
  // still taken.
  EXPECT_NE(f.ed.display.work.segment, 0);
}

TEST(WorkMemory, NotEnoughMemory) {
  pc::MachineConfig c;
  c.freeMemoryKb = 200;
  pc::Machine machine(c);
  Display ed(machine);
  EXPECT_EQ(allocateWorkMemory(ed, adapterVga), workMemoryNoMemory);
  EXPECT_EQ(ed.display.work.segment, 0);
}

TEST(WorkMemory, FillInvertAndZeroCoverTheirBlocks) {
  PageFixture f(pc::AdapterKind::vga, adapterVga);
  const WorkMemory& w = f.ed.display.work;
  auto& mem = f.machine.memory();
  const uint32_t start = pc::Memory::linear(w.segment, 0);
  // Marks 352 KB from the start of the block, so that bytes outside the range of each call can be
  // told by their 5Ah.
  mem.fill(start, 0x5A, 0x58000);
  fillPage(f.ed, 0xFFFF);
  EXPECT_EQ(mem.read8(start), 0xFF);
  // The rows use 414 * 158 = 65412 bytes of a bank, which leaves 124 spare; the fill covers these
  // too.
  EXPECT_EQ(mem.read8(start + 0x2FFFF), 0xFF) << "spare bytes of the last bank";
  EXPECT_EQ(mem.read8(start + 0x30000), 0x5A);
  invertPage(f.ed, 0x00FF);
  // The argument is a mask that is XORed in word by word: FFFFh with 00FFh gives FF00h.
  EXPECT_EQ(mem.read16(start + 0x1234), 0xFF00);
  zeroImageBlocks(f.ed);
  EXPECT_EQ(mem.read8(start + 0x30000), 0x00);
  EXPECT_EQ(mem.read8(start + 0x4FFFF), 0x00);
  EXPECT_EQ(mem.read8(start + 0x50000), 0x5A) << "the OverviewImage is not part of it";
  // This comes last because the capture area begins within the first 64 KB of the block and so
  // overwrites page bytes that were checked above.
  fillCaptureArea(f.ed);
  const uint32_t capture = pc::Memory::linear(w.captureSegment, 0);
  EXPECT_EQ(mem.read8(capture + 0x2FFFF), 0xFF);
}

struct WindowCase {
  const char* name;
  int16_t widthBytes, height, originX, originY;
  KeepOrigin keep;
  int16_t wantX, wantY;
};

class PageWindowTest : public ::testing::TestWithParam<WindowCase> {};

TEST_P(PageWindowTest, CorrectsTheOrigin) {
  const auto& c = GetParam();
  PageFixture f(pc::AdapterKind::ega, adapterEga);
  drawPageWindow(f.ed, 8, 40, c.widthBytes, c.height, c.originX, c.originY, c.keep);
  EXPECT_EQ(f.ed.display.viewport.originX, c.wantX);
  EXPECT_EQ(f.ed.display.viewport.originY, c.wantY);
}

// The page is 158 * 8 = 1264 pixels by 1242 rows. A window of 78 bytes is 624 pixels wide, so the
// largest origin is 1264 - 624 = 640 across and 1242 - 292 = 950 down. Cut to 80 bytes, the wide
// window allows 1264 - 640 = 624. A window taller than the page leaves no room, and its origin
// becomes 0.
INSTANTIATE_TEST_SUITE_P(
    Ega, PageWindowTest,
    ::testing::Values(
        // The EGA drawing area with the status line: 78 bytes by 292 rows.
        WindowCase{"FarCornerClamped", 78, 292, 2000, 2000, KeepOrigin::keep, 640, 950},
        WindowCase{"InsideKept", 78, 292, 64, 100, KeepOrigin::keep, 64, 100},
        WindowCase{"ResetToTopLeft", 78, 292, 640, 950, KeepOrigin::reset, 0, 0},
        WindowCase{"TallerThanThePage", 78, 2000, 0, 500, KeepOrigin::keep, 0, 0},
        // The width is cut to the screen row (80 bytes) before the origin is checked.
        WindowCase{"WiderThanTheScreen", 200, 100, 1000, 0, KeepOrigin::keep, 624, 0},
        WindowCase{"NegativeOriginFromTheTop", 78, 292, -16, -5, KeepOrigin::keep, 0, 0}),
    [](const auto& p) { return std::string(p.param.name); });

struct RoundTripCase {
  const char* name;
  pc::AdapterKind kind;
  uint16_t adapter;
  int16_t originX, originY;  // the window spans a bank boundary of the page
};

class ViewportRoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(ViewportRoundTripTest, ShowThenStore) {
  const auto& c = GetParam();
  PageFixture f(c.kind, c.adapter);
  Display& ed = f.ed;
  for (int16_t row = 0; row < page::height; ++row)
    for (int16_t b = 0; b < page::bytesPerRow; ++b) f.pageByte(row, b) = static_cast<uint8_t>(row * 7 + b);
  ed.display.viewport.originX = c.originX;
  ed.display.viewport.originY = c.originY;
  showViewport(ed);
  const DrawingWindow w = drawingWindow(ed);
  for (int16_t i = 0; i < w.height; ++i)
    for (int16_t b = 0; b < w.widthBytes; ++b)
      ASSERT_EQ(f.screenByte(static_cast<int16_t>(8 + 8 * b), static_cast<int16_t>(40 + i)),
                f.pageByte(static_cast<int16_t>(c.originY + i), static_cast<int16_t>(c.originX / 8 + b)))
          << "row " << i << " byte " << b;

  f.screenByte(8, 40) = 0x00;
  f.screenByte(static_cast<int16_t>(8 + 8 * (w.widthBytes - 1)), static_cast<int16_t>(40 + w.height - 1)) = 0x00;
  const uint8_t outside = f.pageByte(static_cast<int16_t>(c.originY + w.height), static_cast<int16_t>(c.originX / 8));
  storeViewport(ed);
  EXPECT_EQ(f.pageByte(c.originY, static_cast<int16_t>(c.originX / 8)), 0x00);
  EXPECT_EQ(f.pageByte(static_cast<int16_t>(c.originY + w.height - 1), static_cast<int16_t>(c.originX / 8 + w.widthBytes - 1)),
            0x00);
  EXPECT_EQ(f.pageByte(static_cast<int16_t>(c.originY + w.height), static_cast<int16_t>(c.originX / 8)), outside);
}

INSTANTIATE_TEST_SUITE_P(Adapters, ViewportRoundTripTest,
                         ::testing::Values(RoundTripCase{"Vga", pc::AdapterKind::vga, adapterVga, 640, 300},
                                           RoundTripCase{"Ega", pc::AdapterKind::ega, adapterEga, 8, 400},
                                           RoundTripCase{"Cga", pc::AdapterKind::cga, adapterCga, 0, 1100},
                                           RoundTripCase{"Hercules", pc::AdapterKind::hercules, adapterHercules, 560, 700}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(CopyViewportToPage, StopsAtThePageEdges) {
  PageFixture f(pc::AdapterKind::vga, adapterVga);
  auto& mem = f.machine.memory();
  const uint32_t reduced = pc::Memory::linear(f.ed.display.work.reducedImage, 0);
  mem.fill(reduced, 0x77, 0x100);
  fillPage(f.ed, 0xFFFF);
  // 78 bytes from page byte 100 would run 20 bytes past the row, and 422 rows from row
  // 1100 past the last row into the ReducedImage.
  copyViewportToPage(f.ed, 8, 40, 78, 422, 800, 1100);
  // Of the 78 by 422 block only 158 - 100 = 58 bytes of 1242 - 1100 = 142 rows fit, and this is
  // the last byte of the last row that does.
  EXPECT_EQ(f.pageByte(1241, 157), 0x00);  // the mode set cleared the screen to black
  // Byte 99 lies just left of the copy, which starts at 800 / 8 = 100, so it keeps the fill.
  EXPECT_EQ(f.pageByte(1241, 99), 0xFF);
  EXPECT_EQ(mem.read8(reduced), 0x77) << "nothing written beyond the last page row";
  EXPECT_EQ(f.pageByte(1100, 0), 0xFF);
  EXPECT_EQ(f.pageByte(1101, 0), 0xFF) << "a row's overflow does not spill into the next row";
}

}  // namespace
}  // namespace tess
