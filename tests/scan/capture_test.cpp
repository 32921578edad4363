/*
 * Runs captures against a simulated scanner card that reads a known document, then checks the
 * page, the live window, the capture state and the card's ports and DMA settings. ScanRun builds
 * the machine from a ScannerSetup; a capture test starts it, scrambles the page so that leftovers
 * show, sets stopWhen if the scan is to end early, and calls armHand before the capture, since
 * that hook presses the scanner's button. Results are compared with cardByte, which inverts the
 * document because the card delivers white as set bits. The probe and arming tests scan nothing
 * and call those steps directly.
 */
#include "scan/capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "display/input.h"
#include "display/raster.h"
#include "display/viewport.h"
#include "pc/dma.h"
#include "scan/capture_fixture.h"
#include "scan/scan_command.h"

namespace tess {
namespace {

using pc::ScannerInterface;
using testing::ScannerSetup;
using testing::ScanRun;

// Page row `row` holds the document's line in its first dataBytes and white after.
::testing::AssertionResult pageRowIsLine(const Editor& ed, const ScanRun& s, int row, int dataBytes) {
  // Goes on to the row's last byte, so scrambled data left behind the line's end is found too. The
  // result converts to bool, which lets StopTest use this check as a loop condition.
  for (int b = 0; b < page::bytesPerRow; ++b) {
    const uint8_t want = b < dataBytes ? testing::cardByte(s.document, row, b) : 0xFF;
    const uint8_t got = ed.pc.memory().read8(testing::pageByteAddress(ed, b * 8, row));
    if (got != want)
      return ::testing::AssertionFailure()
             << "page row " << row << " byte " << b << ": " << int{got} << ", not " << int{want};
  }
  return ::testing::AssertionSuccess();
}

bool pageRowIsWhite(const Editor& ed, int row) {
  for (int b = 0; b < page::bytesPerRow; ++b)
    if (ed.pc.memory().read8(testing::pageByteAddress(ed, b * 8, row)) != 0xFF) return false;
  return true;
}

// ---- A whole page per model ----

struct PageCase {
  // One scanner model with its card, and how much of each page line its head fills: 1264 pixels
  // give 158 bytes, 840 give 105.
  const char* name;
  ScannerSetup setup;
  int dataBytes;  // bytes of each page line from the document; white after them
};
void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

class PageCaptureTest : public ::testing::TestWithParam<PageCase> {};

// No stopWhen is set, so the capture has to end by itself once the page is full.
TEST_P(PageCaptureTest, NormalScanFillsThePageFromTheDocument) {
  const PageCase& c = GetParam();
  // The document has more lines than the page has rows, so the page fills before the document runs
  // out.
  ScanRun s(c.setup, 1300);
  ASSERT_TRUE(s.start()) << s.run.host.console;
  Editor& ed = s.ed();
  testing::scramblePage(ed, 3);
  // Moved off the origin so that the return to the top left can be seen.
  ed.display.viewport = {200, 300};
  s.armHand();
  runScanCommand(ed, scanNormal);

  EXPECT_EQ(ed.scan.capture.result, -1);
  for (int row = 0; row < page::height; ++row) ASSERT_TRUE(pageRowIsLine(ed, s, row, c.dataBytes));
  // The card is off and its channel masked again; the view is back at the top left.
  EXPECT_FALSE(ed.pc.scanner().powered());
  EXPECT_TRUE(ed.pc.dma().masked(c.setup.channel));
  EXPECT_EQ(ed.display.viewport.originX, 0);
  EXPECT_EQ(ed.display.viewport.originY, 0);
  const ScreenLayout& l = ed.display.layout;
  // Samples the view instead of reading each pixel. A step of 5 shares no factor with 8, so the
  // samples still fall on every bit position of a byte.
  for (int y = l.drawTop; y <= l.drawBottom; y += 7)
    for (int x = l.drawLeft; x <= l.drawRight; x += 5)
      ASSERT_EQ(testing::screenPixel(ed, x, y), testing::pagePixel(ed, x - l.drawLeft, y - l.drawTop));
}

// The setup's values are the command line, interface, base port, DMA channel, head pixels, dpi,
// lines per second and adapter; those left out keep their defaults. A line rate of 0 delivers
// lines as fast as the DMA takes them.
INSTANTIATE_TEST_SUITE_P(
    Models, PageCaptureTest,
    ::testing::Values(PageCase{"Model2", {"2V", ScannerInterface::a, 0x279, 3, 1264, 300}, 158},
                      // 624 + 618 lines of 105 bytes, the right 424 pixels white.
                      PageCase{"Model1Repacked", {"1V", ScannerInterface::a, 0x3E1, 1, 840, 200}, 105},
                      PageCase{"Model4", {"4V", ScannerInterface::b, 0x272, 1, 1264, 300}, 158},
                      PageCase{"Model4OnChannel3", {"4V", ScannerInterface::b, 0x371, 3, 1264, 300}, 158},
                      // The card reports 200 dpi: every line passes through the live window at this
                      // pace and is stored with its last 53 bytes white.
                      PageCase{"Model4At200Dpi", {"4V", ScannerInterface::b, 0x2E1, 1, 840, 200, 2000}, 105},
                      PageCase{"Model4OnHercules",
                               {"4H", ScannerInterface::b, 0x2E1, 1, 1264, 300, 0, pc::AdapterKind::hercules},
                               158}),
    [](const auto& i) { return i.param.name; });

// ---- Stopping ----

enum class StopBy { button, key };

// When and how the user ends the scan; the line rate in the setup sets how many lines arrive
// between polls.
struct StopCase {
  const char* name;
  ScannerSetup setup;
  int stopAfterLines;  // lines the hand has read when the user stops
  StopBy by;
};
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class StopTest : public ::testing::TestWithParam<StopCase> {};

TEST_P(StopTest, ArrivedLinesAreKeptAndTheRestOfThePageIsWhite) {
  const StopCase& c = GetParam();
  ScanRun s(c.setup, 1300);
  ASSERT_TRUE(s.start());
  Editor& ed = s.ed();
  testing::scramblePage(ed, 9);
  const DrawingWindow w = drawingWindow(ed);
  // The window starts white because a scan stopped before three lines shows nothing, and the check
  // below expects FFh in each row without a line.
  fillBytes(ed, w.x, w.y, w.widthBytes, w.height, 0xFFFF);
  bool stopped = false;
  // Runs at every poll. For the button it stays true once the line is reached, so the button is
  // held down until the capture sees it.
  s.stopWhen = [&](const Editor& e) {
    if (c.by == StopBy::button)
      return e.pc.scanner().linesScanned() >= static_cast<uint64_t>(c.stopAfterLines);
    // The key is pushed just once: a second one would stay in the buffer and fail the final
    // readKey check.
    if (!stopped && e.pc.scanner().linesScanned() >= static_cast<uint64_t>(c.stopAfterLines)) {
      e.pc.keyboard().push('a', 0x1E);
      stopped = true;
    }
    // Keeps the mouse button up, so in the key case nothing but the key can end the scan.
    return false;
  };
  s.armHand();
  const int16_t result = captureScan(ed, w.x, w.y, static_cast<uint16_t>(w.widthBytes),
                                     static_cast<uint16_t>(w.height), 1264, CaptureTarget::page);
  // A stop by the user counts as success and gives the same -1 as a full page.
  EXPECT_EQ(result, -1);
  const CaptureState& cs = ed.scan.capture;
  // Lines up to the last poll were shown; more may have come in before the stop.
  int kept = 0;
  while (kept < page::height && pageRowIsLine(ed, s, kept, 158)) ++kept;
  // The kept lines are counted on the page itself, as the run of rows from the top that match the
  // document. It must reach every line the capture counted, and the stop line, but not go past
  // what the card has read.
  EXPECT_GE(kept, std::max<int>(cs.linesCaptured, c.stopAfterLines));
  EXPECT_LE(kept, static_cast<int>(ed.pc.scanner().linesScanned()));
  // The page was scrambled before, so white here shows that the capture cleared the rows it did
  // not fill.
  for (int row = kept; row < page::height; ++row) ASSERT_TRUE(pageRowIsWhite(ed, row)) << row;
  // The live window holds the lines of the last poll from its top, white below them.
  EXPECT_EQ(cs.firstShownLine + cs.shownCount, cs.linesCaptured);
  for (int y = 0; y < w.height; ++y)
    for (int b = 0; b < w.widthBytes; ++b) {
      // Whole bytes are compared, one every 8 pixels, which needs a window that starts on a byte
      // boundary.
      const PixelAddress a =
          pixelAddress(ed.display, static_cast<int16_t>(w.x + 8 * b), static_cast<int16_t>(w.y + y));
      const uint8_t want = y < cs.shownCount ? testing::cardByte(s.document, cs.firstShownLine + y, b) : 0xFF;
      ASSERT_EQ(ed.pc.memory().read8(a.segment, a.offset), want) << "row " << y << " byte " << b;
    }
  if (c.by == StopBy::key) {
    EXPECT_EQ(readKey(ed), 0) << "the key that stopped the scan is consumed";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Stops, StopTest,
    ::testing::Values(
        // Fewer than 3 lines: nothing is shown, what came is still on the page.
        StopCase{
            "BeforeThreeLines", {"2V", ScannerInterface::a, 0x2E1, 1, 1264, 300, 400}, 2, StopBy::button},
        StopCase{
            "AfterTwentyLines", {"2V", ScannerInterface::a, 0x2E1, 1, 1264, 300, 400}, 20, StopBy::button},
        StopCase{"ByKeyInTheSecondBlock",
                 {"4V", ScannerInterface::b, 0x3E1, 3, 1264, 300, 4000},
                 500,
                 StopBy::key},
        // Before the button: the user may stop at once; the page is all white.
        StopCase{
            "BeforeTheButton", {"2V", ScannerInterface::a, 0x2E1, 1, 1264, 300, 400}, 0, StopBy::button}),
    [](const auto& i) { return i.param.name; });

// ---- The live window scrolls ----

struct WindowCase {
  // A window and the width it is expected to show: the smallest of the bytes asked for, the scan
  // line and the room left in the screen row. On CGA the 512-pixel line gives 64 of the 70 bytes
  // asked for; on Hercules the 90-byte screen row cuts 120 to 90.
  const char* name;
  pc::AdapterKind adapter;
  const char* commandLine;
  int16_t x, y;  // x a multiple of 8
  uint16_t bytes, lines;
  uint16_t scanWidth;
  uint16_t shownBytes;  // after clamping to the line and the screen row
};
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

class LiveWindowTest : public ::testing::TestWithParam<WindowCase> {};

// The capture goes into the ScanBuffer, so the live window and the strip's geometry are checked
// here, and the page must stay as it was.
TEST_P(LiveWindowTest, NewestLinesScrollUpThroughTheWindow) {
  const WindowCase& c = GetParam();
  ScannerSetup setup{c.commandLine, ScannerInterface::a, 0x2E1, 1, 1264, 300, 1000, c.adapter};
  ScanRun s(setup, 1300);
  ASSERT_TRUE(s.start());
  Editor& ed = s.ed();
  testing::scramblePage(ed, 4);
  const std::vector<uint8_t> before = testing::memorySnapshot(ed);
  const uint16_t stopAt = static_cast<uint16_t>(c.lines + 37);
  // Tests the capture's own count and not the card's, so the lines have been taken in by the time
  // the button goes down.
  s.stopWhen = [&](const Editor& e) { return e.scan.capture.linesCaptured >= stopAt; };
  s.armHand();
  ASSERT_EQ(captureScan(ed, c.x, c.y, c.bytes, c.lines, c.scanWidth, CaptureTarget::scanBuffer), -1);

  const CaptureState& cs = ed.scan.capture;
  EXPECT_EQ(cs.windowBytes, c.shownBytes);
  // At least, not exactly: several lines can arrive between two polls.
  ASSERT_GE(cs.linesCaptured, stopAt);
  EXPECT_EQ(cs.shownCount, c.lines);
  EXPECT_EQ(cs.firstShownLine, cs.linesCaptured - c.lines);
  // The viewport follows the scan, so its row is the document line at the top of the window.
  EXPECT_EQ(ed.display.viewport.originY, cs.firstShownLine);
  // The strip takes its line length from the scan width, not from the narrower window: 1264 pixels
  // are 158 bytes although 78 are shown.
  EXPECT_EQ(ed.scan.bufferStrip.lineBytes, c.scanWidth / 8);
  EXPECT_EQ(ed.scan.bufferStrip.lines, cs.linesCaptured);
  for (int i = 0; i < c.lines; ++i)
    for (int b = 0; b < c.shownBytes; ++b) {
      const PixelAddress a =
          pixelAddress(ed.display, static_cast<int16_t>(c.x + 8 * b), static_cast<int16_t>(c.y + i));
      ASSERT_EQ(ed.pc.memory().read8(a.segment, a.offset),
                testing::cardByte(s.document, cs.firstShownLine + i, b))
          << "window row " << i << " byte " << b;
    }
  // The page is not touched by a capture into the ScanBuffer.
  const std::vector<uint8_t> after = testing::memorySnapshot(ed);
  // Snapshots are indexed by linear address, so each page row can be compared in place, before
  // against after.
  for (int row = 0; row < page::height; ++row) {
    const uint32_t at = pageRow(ed.display.work, static_cast<int16_t>(row)).linear();
    ASSERT_TRUE(std::equal(before.begin() + at, before.begin() + at + page::bytesPerRow, after.begin() + at))
        << row;
  }
}

INSTANTIATE_TEST_SUITE_P(Adapters, LiveWindowTest,
                         ::testing::Values(
                             // Odd first rows: the window starts in the second (CGA) or fourth (Hercules)
                             // bank and wraps back into the first one row later.
                             WindowCase{"CgaOddRow", pc::AdapterKind::cga, "2C", 16, 41, 70, 60, 512, 64},
                             WindowCase{"HerculesFourthBank", pc::AdapterKind::hercules, "2H", 0, 43, 120,
                                        150, 1024, 90},
                             WindowCase{"VgaWideLine", pc::AdapterKind::vga, "2V", 8, 40, 78, 200, 1264, 78}),
                         [](const auto& i) { return i.param.name; });

// ---- The probe ----

struct ProbeCase {
  // The card in the machine and the kind the probe looks for are set apart, so a probe can also
  // meet the other kind's card. The ports matter only where found is true.
  const char* name;
  bool installed;
  ScannerInterface card;
  uint16_t base;
  uint8_t channel;
  InterfaceKind probed;
  bool found;
  ScannerPorts ports;
};
void PrintTo(const ProbeCase& c, std::ostream* os) { *os << c.name; }

class ProbeTest : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(ProbeTest, FindsTheCardAndItsPorts) {
  const ProbeCase& c = GetParam();
  ScannerSetup setup{"4V", c.card, c.base, c.channel};
  setup.installed = c.installed;
  ScanRun s(setup, 10);
  ASSERT_TRUE(s.start());
  Editor& ed = s.ed();
  // Model 2 stands for interface a and model 4 for interface b; only the variant's list of base
  // addresses is used.
  const CaptureVariant& v = captureVariant(c.probed == InterfaceKind::a ? 2 : 4);
  ASSERT_EQ(probeInterface(ed, c.probed, v.bases), c.found);
  // Without a card there are no ports to compare, so these cases end here.
  if (!c.found) return;
  const ScannerPorts& p = ed.scan.capture.ports;
  EXPECT_EQ(p.basePort, c.ports.basePort);
  EXPECT_EQ(p.controlPort, c.ports.controlPort);
  EXPECT_EQ(p.armPort, c.ports.armPort);
  EXPECT_EQ(p.acknowledgePort, c.ports.acknowledgePort);
  EXPECT_EQ(p.statusPort, c.ports.statusPort);
  EXPECT_EQ(p.dmaChannel, c.ports.dmaChannel);
  EXPECT_EQ(p.dmaPageRegister, c.ports.dmaPageRegister);
  EXPECT_EQ(p.terminalCountBit, c.ports.terminalCountBit);
}

using IK = InterfaceKind;
using SI = ScannerInterface;
// The ports are listed as base, control, arm, acknowledge, status, channel, DMA page register and
// terminal count bit. Kind a has control and acknowledge at base + 1 and arm and status at base +
// 2. Kind b acknowledges at the base, has status at + 1, and control and arm at + 2 and + 3 except
// on the 272h card. Page registers are 83h for channel 1 and 82h for channel 3; the terminal count
// bit is 1 shifted left by the channel, so 02h or 08h.
INSTANTIATE_TEST_SUITE_P(
    Cards, ProbeTest,
    ::testing::Values(
        ProbeCase{"NoCardA", false, SI::a, 0x279, 1, IK::a, false, {}},
        ProbeCase{"NoCardB", false, SI::b, 0x272, 1, IK::b, false, {}},
        ProbeCase{"A279Channel3",
                  true,
                  SI::a,
                  0x279,
                  3,
                  IK::a,
                  true,
                  {0x279, 0x27A, 0x27B, 0x27A, 0x27B, 3, 0x82, 0x08}},
        ProbeCase{"A2E1Channel1",
                  true,
                  SI::a,
                  0x2E1,
                  1,
                  IK::a,
                  true,
                  {0x2E1, 0x2E2, 0x2E3, 0x2E2, 0x2E3, 1, 0x83, 0x02}},
        ProbeCase{
            "A3E1", true, SI::a, 0x3E1, 1, IK::a, true, {0x3E1, 0x3E2, 0x3E3, 0x3E2, 0x3E3, 1, 0x83, 0x02}},
        ProbeCase{
            "A371", true, SI::a, 0x371, 3, IK::a, true, {0x371, 0x372, 0x373, 0x372, 0x373, 3, 0x82, 0x08}},
        // A card at 272h has its control and arm ports at +8 and +9.
        ProbeCase{
            "B272", true, SI::b, 0x272, 1, IK::b, true, {0x272, 0x27A, 0x27B, 0x272, 0x273, 1, 0x83, 0x02}},
        ProbeCase{"B2E1Channel3",
                  true,
                  SI::b,
                  0x2E1,
                  3,
                  IK::b,
                  true,
                  {0x2E1, 0x2E3, 0x2E4, 0x2E1, 0x2E2, 3, 0x82, 0x08}},
        ProbeCase{
            "B3E1", true, SI::b, 0x3E1, 1, IK::b, true, {0x3E1, 0x3E3, 0x3E4, 0x3E1, 0x3E2, 1, 0x83, 0x02}},
        ProbeCase{
            "B371", true, SI::b, 0x371, 1, IK::b, true, {0x371, 0x373, 0x374, 0x371, 0x372, 1, 0x83, 0x02}},
        // Each kind's probe passes over the other kind's card.
        ProbeCase{"ACardBProbe", true, SI::a, 0x2E1, 1, IK::b, false, {}},
        ProbeCase{"BCardAProbe", true, SI::b, 0x2E1, 1, IK::a, false, {}}),
    [](const auto& i) { return i.param.name; });

// ---- Width settings and the arming of a block ----

struct WidthCase {
  // The control byte and DMA count that a model is expected to use for a scan width, including
  // widths it does not list.
  const char* name;
  uint8_t model;
  uint16_t width;
  uint8_t control;
  uint16_t count;  // the DMA count register after arming: block bytes - 1
};
void PrintTo(const WidthCase& c, std::ostream* os) { *os << c.name; }

class ArmTest : public ::testing::TestWithParam<WidthCase> {};

// Follows the steps of arming in their order: look up the width's setting, find the card, store
// the block size, then program the channel.
TEST_P(ArmTest, ProgramsTheChannelForOneBlockAtItsPage) {
  const WidthCase& c = GetParam();
  const bool kindB = captureVariant(c.model).kind == InterfaceKind::b;
  // The two channels have their own address, count and page registers, so each is checked.
  for (const uint8_t channel : {1, 3}) {
    ScannerSetup setup{c.model == 1   ? "1V"
                       : c.model == 2 ? "2V"
                                      : "4V",
                       kindB ? SI::b : SI::a, 0x2E1, channel};
    ScanRun s(setup, 10);
    ASSERT_TRUE(s.start());
    Editor& ed = s.ed();
    const CaptureVariant& v = captureVariant(c.model);
    // A block holds as many whole lines as fit in 64 KB. For 1264 pixels that is 414 lines of 158
    // bytes, or 65412 bytes, and the count is one less: FF83h.
    const WidthSetting w = widthSetting(v, c.width);
    EXPECT_EQ(w.controlByte, c.control);
    // The probe must come before arming: armCaptureBlock is given only a page, and the channel and
    // ports it needs are those the probe leaves in the capture state.
    ASSERT_TRUE(probeInterface(ed, v.kind, v.bases));
    ed.scan.capture.blockCount = w.blockCount;
    const uint16_t dmaPage = 5;
    armCaptureBlock(ed, dmaPage);
    const pc::DmaController& dma = ed.pc.dma();
    // Page 5 puts the block at 50000h. It has to start at offset 0, since the DMA address does not
    // carry into the page register and a full block takes all 64 KB.
    EXPECT_EQ(dma.currentLinearAddress(channel), uint32_t{dmaPage} << 16) << int{channel};
    EXPECT_EQ(dma.currentCount(channel), c.count) << int{channel};
    // Arming must leave the channel unmasked, or the card's requests would move no data.
    EXPECT_FALSE(dma.masked(channel));
  }
}

// An unlisted width falls back to the model's default: 600 on model 2 and 100 on model 4 get the
// same values as 1264. For 424 pixels, 1236 lines of 53 bytes make 65508 bytes, hence FFE3h.
INSTANTIATE_TEST_SUITE_P(
    Widths, ArmTest,
    ::testing::Values(
        WidthCase{"Model2At1264", 2, 1264, 0xA0, 0xFF83},
        // 65536 bytes, programmed as FFFFh.
        WidthCase{"Model2At1024", 2, 1024, 0x10, 0xFFFF}, WidthCase{"Model2At840", 2, 840, 0x20, 0xFFEF},
        WidthCase{"Model2At512", 2, 512, 0x00, 0xFFFF}, WidthCase{"Model2At424", 2, 424, 0xB0, 0xFFE3},
        WidthCase{"Model2Unlisted", 2, 600, 0xA0, 0xFF83}, WidthCase{"Model1At1024", 1, 1024, 0x10, 0xFFFF},
        WidthCase{"Model1At840", 1, 840, 0x20, 0xFFEF}, WidthCase{"Model1At512", 1, 512, 0x00, 0xFFFF},
        // Widths model 1 does not offer take its 840 settings.
        WidthCase{"Model1At1264", 1, 1264, 0x20, 0xFFEF}, WidthCase{"Model1At424", 1, 424, 0x20, 0xFFEF},
        WidthCase{"Model4At1264", 4, 1264, 0x80, 0xFF83}, WidthCase{"Model4At1024", 4, 1024, 0x00, 0xFFFF},
        WidthCase{"Model4At840", 4, 840, 0xA0, 0xFFEF}, WidthCase{"Model4At512", 4, 512, 0x10, 0xFFFF},
        WidthCase{"Model4At424", 4, 424, 0xF0, 0xFFE3}, WidthCase{"Model4Unlisted", 4, 100, 0x80, 0xFF83}),
    [](const auto& i) { return i.param.name; });

}  // namespace
}  // namespace tess
