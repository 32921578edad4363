/*
 * Checks the hand scanner card through its I/O ports and the DMA controller, as a scanning program
 * would use it. The probe tests look for the card at its candidate bases. The others build a Rig,
 * which is used in a fixed order: powerOn, arm a DMA block, press the button, advance the clock,
 * then read how far the transfer got. Document lines hold known byte values, so memory shows which
 * line landed where.
 */
#include "pc/scanner_card.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/dma.h"
#include "pc/machine.h"
#include "pc/scanner_jumpers.h"

namespace {

using pc::ScannerInterface;
using Dma = pc::DmaController;

struct Found {
  uint16_t base;
  uint8_t status;  // bits 1 and 3 of the status port
};

// The programs' probes, as the interface card's manual gives them.
std::optional<Found> probe(pc::Machine& m, ScannerInterface kind) {
  // The bases are tried in table order and the first that answers wins. Each try writes to the
  // ports of a candidate before reading its status, whether or not a card is there.
  for (int i = 0; i < 4; ++i) {
    uint8_t status;
    uint16_t base;
    if (kind == ScannerInterface::a) {
      base = pc::scannerBasesA[i];
      m.outp(base + 1, 0x00);
      m.outp(base + 2, 0xFF);
      m.outp(base + 1, 0x01);
      status = m.inp(base + 2) & 0x0A;
    } else {
      base = pc::scannerBasesB[i];
      const uint16_t control = pc::scannerControlPortB(base);
      m.outp(control, 0x00);
      m.outp(control, 0x01);
      status = m.inp(base + 1) & 0x0A;
    }
    // A card sets exactly one of bits 1 and 3: 08h for channel 1, 02h for channel 3. An empty port
    // floats at FFh, which the mask turns into 0Ah, so both bits set means no card, and so does
    // neither.
    if (status != 0x00 && status != 0x0A) return Found{base, status};
  }
  return std::nullopt;
}

struct ProbeCase {
  const char* name;
  bool installed;
  ScannerInterface card;
  uint16_t base;
  uint8_t channel;
  ScannerInterface probed;
  uint16_t foundBase;  // 0: no card answers
  uint8_t status;
};

class ScannerProbe : public testing::TestWithParam<ProbeCase> {};

TEST_P(ScannerProbe, AnswersAtItsBaseWithItsChannel) {
  const ProbeCase& c = GetParam();
  pc::MachineConfig config;
  config.scannerInstalled = c.installed;
  config.scannerCard = {c.card, c.base, c.channel};
  pc::Machine m(config);
  std::optional<Found> found = probe(m, c.probed);
  // A zero foundBase expects the probe to fail; status is not looked at in that case.
  if (!c.foundBase) {
    EXPECT_FALSE(found.has_value());
    return;
  }
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->base, c.foundBase);
  EXPECT_EQ(found->status, c.status);
}

constexpr auto A = ScannerInterface::a;
constexpr auto B = ScannerInterface::b;

INSTANTIATE_TEST_SUITE_P(Cards, ScannerProbe,
                         testing::Values(ProbeCase{"noCardA", false, A, 0x279, 1, A, 0, 0},
                                         ProbeCase{"noCardB", false, B, 0x272, 1, B, 0, 0},
                                         ProbeCase{"a279", true, A, 0x279, 1, A, 0x279, 0x08},
                                         ProbeCase{"a2E1", true, A, 0x2E1, 1, A, 0x2E1, 0x08},
                                         ProbeCase{"a3E1", true, A, 0x3E1, 1, A, 0x3E1, 0x08},
                                         ProbeCase{"a371", true, A, 0x371, 1, A, 0x371, 0x08},
                                         ProbeCase{"a2E1Channel3", true, A, 0x2E1, 3, A, 0x2E1, 0x02},
                                         ProbeCase{"b272", true, B, 0x272, 1, B, 0x272, 0x08},
                                         ProbeCase{"b2E1", true, B, 0x2E1, 1, B, 0x2E1, 0x08},
                                         ProbeCase{"b3E1", true, B, 0x3E1, 1, B, 0x3E1, 0x08},
                                         ProbeCase{"b371", true, B, 0x371, 1, B, 0x371, 0x08},
                                         ProbeCase{"b272Channel3", true, B, 0x272, 3, B, 0x272, 0x02},
                                         ProbeCase{"cardAProbedAsB", true, A, 0x2E1, 1, B, 0, 0},
                                         ProbeCase{"cardBProbedAsA", true, B, 0x3E1, 3, A, 0, 0},
                                         ProbeCase{"offTheCandidates", true, B, 0x300, 1, B, 0, 0}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(ScannerCard, ItsPortsMustBeFree) {
  pc::MachineConfig config;
  struct Printer : pc::PrinterSink {
    Status status() const override { return Status::ready; }
    void write(uint8_t, uint64_t) override {}
  };
  config.lpt[1] = std::make_shared<Printer>();
  config.scannerCard = {B, 0x272, 1};  // control port 27Ah is LPT2's
  // The clash is found while the machine is being built, so no machine exists with two devices on
  // one port.
  EXPECT_THROW(pc::Machine{config}, std::invalid_argument);
  config.scannerCard = {B, 0x2E1, 2};
  EXPECT_THROW(pc::Machine{config}, std::invalid_argument);
}

// A document whose line k has every byte k + 1 (1 = black), on a head of a given
// width.
std::shared_ptr<pc::ScanLines> document(int widthPixels, int lines, int dpi = 0) {
  std::vector<std::vector<uint8_t>> rows;
  for (int k = 0; k < lines; ++k)
    rows.emplace_back(static_cast<std::size_t>((widthPixels + 7) / 8), static_cast<uint8_t>(k + 1));
  return std::make_shared<pc::ScanLines>(widthPixels, std::move(rows), dpi);
}

struct Rig {
  std::unique_ptr<pc::Machine> machine;
  pc::ScannerJumpers card;
  // The DMA channel, 1 or 3; it selects the page port, the mask and mode values and the address
  // and count ports.
  int n;

  Rig(ScannerInterface kind, std::shared_ptr<pc::ScanSource> source, double linesPerSecond,
      uint8_t channel = 1, pc::HostLink* host = nullptr) {
    pc::MachineConfig config;
    // Both bases are fixed here, one per kind, and card keeps a copy so that the port helpers
    // below work from the same setting as the machine.
    config.scannerCard = {kind, kind == A ? uint16_t{0x279} : uint16_t{0x272}, channel};
    config.scanSource = std::move(source);
    config.scanLinesPerSecond = linesPerSecond;
    machine = std::make_unique<pc::Machine>(config, host);
    card = config.scannerCard;
    n = channel;
  }
  pc::Machine& m() { return *machine; }
  // For kind A the control and acknowledge ports are one address, base + 1: a write controls the
  // card and a read acknowledges.
  uint16_t controlPort() const { return card.kind == A ? card.base + 1 : pc::scannerControlPortB(card.base); }
  uint16_t armPort() const { return card.kind == A ? card.base + 2 : pc::scannerArmPortB(card.base); }
  uint16_t ackPort() const { return card.kind == A ? card.base + 1 : card.base; }

  // Switches the card on with a width code, as the programs do after the probe.
  void powerOn(uint8_t widthCode) {
    // Kind A takes the switch and the width code on two ports. Kind B takes both in one byte with
    // the switch in bit 0, so its width codes must leave that bit clear.
    if (card.kind == A) {
      m().outp(card.base + 1, 1);
      m().outp(card.base, widthCode);
    } else {
      m().outp(controlPort(), static_cast<uint8_t>(widthCode | 1));
    }
  }
  void arm(uint8_t page, uint32_t blockBytes) {
    // The page register supplies address bits 16 and up, and the offset is set to zero below, so
    // page 02h places the block at 20000h.
    m().outp(n == 1 ? 0x83 : 0x82, page);
    // Adding 4 sets the mask bit, which keeps the channel quiet while its address and count are
    // half written.
    m().outp(Dma::singleMaskPort, static_cast<uint8_t>(4 + n));
    // 44h is single transfer mode, from the device to memory, with rising addresses; the channel
    // goes in the low two bits.
    m().outp(Dma::modePort, static_cast<uint8_t>(0x44 + n));
    // Address and count are 16-bit values passed through 8-bit ports, low byte first. Clearing the
    // flip-flop makes sure that the next byte is taken as the low one.
    m().outp(Dma::clearFlipFlopPort, 0);
    m().outp(Dma::addressPort(n), 0);
    m().outp(Dma::addressPort(n), 0);
    m().outp(Dma::clearFlipFlopPort, 0);
    // The controller counts one less than the block length. 474 bytes are written as 473, and a
    // full 10000h becomes FFFFh, the largest count that fits.
    const uint16_t count = static_cast<uint16_t>(blockBytes - 1);
    m().outp(Dma::countPort(n), static_cast<uint8_t>(count));
    m().outp(Dma::countPort(n), static_cast<uint8_t>(count >> 8));
    m().outp(armPort(), 0);
    m().inp(ackPort());
    m().outp(Dma::requestPort, static_cast<uint8_t>(n));
    // Without the added 4 this clears the mask, so it comes last: lines waiting in the card can
    // move as soon as the channel is open.
    m().outp(Dma::singleMaskPort, static_cast<uint8_t>(n));
  }
  // Reads the channel's current address, which equals the number of bytes moved because arm starts
  // the block at offset 0. A completely filled 64 KiB block would wrap and read as 0. The three
  // port accesses move the clock a little.
  uint16_t transferred() {
    m().outp(Dma::clearFlipFlopPort, 0);
    uint8_t lo = m().inp(Dma::addressPort(n));
    uint8_t hi = m().inp(Dma::addressPort(n));
    return static_cast<uint16_t>(lo | (hi << 8));
  }
};

struct PaceCase {
  const char* name;
  ScannerInterface kind;
  uint8_t widthCode;
  // The width in pixels divided by 8, such as 840 / 8 = 105. The two unlisted codes expect the
  // full 158 bytes.
  int lineBytes;
  double linesPerSecond;
};

class ScannerPace : public testing::TestWithParam<PaceCase> {};

TEST_P(ScannerPace, LinesComeInOnePerLinePeriodAfterTheButton) {
  const PaceCase& c = GetParam();
  Rig rig(c.kind, document(1264, 40), c.linesPerSecond);
  pc::Machine& m = rig.m();
  rig.powerOn(c.widthCode);
  rig.arm(0x02, 0x10000);
  // A whole second with the card on and armed, but no button pressed, must bring no line.
  m.clock().advance(1'000'000);
  EXPECT_EQ(rig.transferred(), 0) << "nothing before the button";
  rig.m().scanner().pressButton();
  const uint64_t pressed = m.clock().nowUs();
  // 200 lines per second give 5000 us a line, and 400 give 2500.
  const uint64_t periodUs = static_cast<uint64_t>(1e6 / c.linesPerSecond);
  for (uint64_t wait : {periodUs / 2, periodUs, 7 * periodUs + periodUs / 4, 20 * periodUs}) {
    m.clock().advance(wait);
    const uint16_t bytes = rig.transferred();
    // The clock moved on by the accesses of the reading too; whole lines only.
    const uint64_t lines = (m.clock().nowUs() - pressed) / periodUs;
    // The address may have been sampled up to three port accesses before the clock is read here,
    // so the lower bound takes off their time. Without that, a line falling due during the reading
    // would fail the test.
    const uint64_t before = (m.clock().nowUs() - pressed - 3 * pc::Clock::defaultStepUs) / periodUs;
    EXPECT_EQ(bytes % c.lineBytes, 0);
    EXPECT_GE(bytes / c.lineBytes, before);
    EXPECT_LE(bytes / c.lineBytes, lines);
  }
  // The waits add up to 28.75 periods and this makes 29.75, so 29 lines are in, with a quarter
  // period to spare for the time the port accesses took.
  m.clock().advance(periodUs);
  EXPECT_EQ(rig.transferred(), 29 * c.lineBytes);
  // The card sends the paper as set bits: line k is the inverse of k + 1.
  for (int k : {0, 5, 28}) {
    EXPECT_EQ(m.memory().read8(0x20000 + static_cast<uint32_t>(k * c.lineBytes)),
              static_cast<uint8_t>(~(k + 1)));
    EXPECT_EQ(m.memory().read8(0x20000 + static_cast<uint32_t>((k + 1) * c.lineBytes - 1)),
              static_cast<uint8_t>(~(k + 1)));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Widths, ScannerPace,
    testing::Values(PaceCase{"a1264", A, 0xA0, 158, 200}, PaceCase{"a1024", A, 0x10, 128, 100},
                    PaceCase{"a840", A, 0x20, 105, 200}, PaceCase{"a512", A, 0x00, 64, 50},
                    PaceCase{"a424", A, 0xB0, 53, 200}, PaceCase{"aUnlisted", A, 0x70, 158, 200},
                    PaceCase{"b1264", B, 0x80, 158, 200}, PaceCase{"b1024", B, 0x00, 128, 200},
                    PaceCase{"b840", B, 0xA0, 105, 400}, PaceCase{"b512", B, 0x10, 64, 200},
                    PaceCase{"b424", B, 0xF0, 53, 200}, PaceCase{"bUnlisted", B, 0x30, 158, 200}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(ScannerCard, TerminalCountHoldsTheLinesUntilTheNextBlockIsArmed) {
  Rig rig(A, document(1264, 10), 100, 3);
  pc::Machine& m = rig.m();
  rig.powerOn(0xA0);
  // The block has room for three lines of 158 bytes, 474 in all, so lines four and five find the
  // channel finished.
  rig.arm(0x04, 3 * 158);
  m.scanner().pressButton();
  m.clock().advance(55'000);  // five lines have come in
  EXPECT_EQ(m.inp(Dma::statusPort) & 0x08, 0x08) << "channel 3 at terminal count";
  EXPECT_EQ(m.inp(Dma::statusPort) & 0x08, 0) << "cleared by the read";
  EXPECT_EQ(rig.transferred(), 3 * 158) << "a full block; two lines wait in the card";
  rig.arm(0x05, 3 * 158);
  // The clock is not advanced after arming, so these lines come from the card's own buffer and not
  // from further scanning.
  EXPECT_EQ(rig.transferred(), 2 * 158) << "the two waiting lines";
  EXPECT_EQ(m.memory().read8(0x40000 + 2 * 158), static_cast<uint8_t>(~3));
  EXPECT_EQ(m.memory().read8(0x50000), static_cast<uint8_t>(~4));
  EXPECT_EQ(m.memory().read8(0x50000 + 158), static_cast<uint8_t>(~5));
}

TEST(ScannerCard, SwitchingOffStopsTheHandAndTheNextPassStartsAtTheTop) {
  Rig rig(B, document(1264, 100), 100);
  pc::Machine& m = rig.m();
  m.scanner().pressButton();
  EXPECT_FALSE(m.scanner().handMoving()) << "the button does nothing while the card is off";
  rig.powerOn(0x80);
  rig.arm(0x02, 0x10000);
  m.scanner().pressButton();
  m.clock().advance(45'000);
  // At 10 ms a line, 45 ms hold four whole lines; the started fifth is not delivered in part.
  EXPECT_EQ(rig.transferred(), 4 * 158);
  // Writing 0 clears the switch in bit 0, and with it the running pass ends.
  m.outp(rig.controlPort(), 0);
  EXPECT_FALSE(m.scanner().handMoving());
  m.clock().advance(100'000);
  // Ten more line periods with the card off leave the DMA address where it was.
  EXPECT_EQ(rig.transferred(), 4 * 158);

  rig.powerOn(0x80);
  rig.arm(0x03, 0x10000);
  m.scanner().pressButton();
  m.clock().advance(15'000);
  // The new block counts from 0 again, and 15 ms bring one line.
  EXPECT_EQ(rig.transferred(), 158);
  EXPECT_EQ(m.memory().read8(0x30000), static_cast<uint8_t>(~1)) << "the document's first line again";
}

TEST(ScannerCard, TheDocumentEndsAndTheLinesStop) {
  Rig rig(A, document(1264, 6), 1000);
  pc::Machine& m = rig.m();
  rig.powerOn(0xA0);
  rig.arm(0x02, 0x10000);
  m.scanner().pressButton();
  m.clock().advance(1'000'000);
  // One second would be enough for 1000 lines, but the document has six.
  EXPECT_EQ(rig.transferred(), 6 * 158);
  EXPECT_EQ(m.scanner().linesScanned(), 6u);
  m.scanner().pressButton();  // the hand put back at the top
  m.clock().advance(2'500);
  // The same block is still armed, so the second pass goes on behind the first: two lines in 2.5
  // ms, the first of them at offset 6 * 158.
  EXPECT_EQ(rig.transferred(), 8 * 158);
  EXPECT_EQ(m.memory().read8(0x20000 + 6 * 158), static_cast<uint8_t>(~1));
}

TEST(ScannerCard, AFullBufferLosesWhatComesInAndSaysSo) {
  struct Host : pc::HostLink {
    // The host is declared before the rig and so outlives the machine that holds a pointer to it.
    std::vector<std::string> events;
    void trace(std::string_view kind, std::string_view text) override {
      events.push_back(std::string(kind) + " " + std::string(text));
    }
  } host;
  Rig rig(A, document(1264, 2000), 1000, 1, &host);
  pc::Machine& m = rig.m();
  rig.powerOn(0xA0);
  // Room for one line only. The rest of that second's lines, about a thousand, have to go to the
  // card's buffer.
  rig.arm(0x02, 158);
  m.scanner().pressButton();
  m.clock().advance(1'000'000);
  m.inp(Dma::statusPort);
  rig.arm(0x03, 0x10000);
  // The buffer holds whole lines, so the division drops a remainder too small for one more.
  const std::size_t fit = pc::ScannerCard::bufferBytes / 158;
  EXPECT_EQ(rig.transferred(), fit * 158);
  EXPECT_EQ(m.memory().read8(0x30000), static_cast<uint8_t>(~2)) << "the buffer kept the oldest lines";
  bool said = false;
  for (const std::string& e : host.events) said = said || e.find("lines lost") != std::string::npos;
  EXPECT_TRUE(said);
}

TEST(ScannerCard, WiderThanTheHeadTheLineEndsInZeros) {
  // The head is 840 pixels wide, 105 bytes, while width code 80h asks for 158 bytes a line.
  Rig rig(B, document(840, 4, 200), 100);
  pc::Machine& m = rig.m();
  rig.powerOn(0x80);
  rig.arm(0x02, 0x10000);
  m.scanner().pressButton();
  m.clock().advance(25'000);
  ASSERT_EQ(rig.transferred(), 2 * 158);
  std::vector<uint8_t> line(158);
  // Looks at the second line. Bytes 0 to 104 come from the head, inverted, and bytes 105 to 157
  // are zero filling, which is not inverted.
  m.memory().readBlock(0x20000 + 158, line.data(), line.size());
  EXPECT_EQ(line[104], static_cast<uint8_t>(~2));
  EXPECT_EQ(line[105], 0x00);
  EXPECT_EQ(line[157], 0x00);
}

TEST(ScannerCard, UnboundedSpeedFillsTheArmedBlockAtOnce) {
  // A speed of 0 means no pacing: the lines arrive without the clock being advanced.
  Rig rig(A, document(1264, 2000), 0);
  pc::Machine& m = rig.m();
  rig.powerOn(0xA0);
  // 414 lines are 65412 bytes, the most whole lines that fit in 64 KiB; one more would make 65570.
  rig.arm(0x02, 414 * 158);
  m.scanner().pressButton();
  EXPECT_EQ(m.inp(Dma::statusPort) & 0x02, 0x02);
  rig.arm(0x03, 414 * 158);
  EXPECT_EQ(m.inp(Dma::statusPort) & 0x02, 0x02);
  EXPECT_EQ(m.memory().read8(0x30000), static_cast<uint8_t>(~415));
}

struct ResolutionCase {
  const char* name;
  int headPixels;
  uint8_t bits;  // bits 5 and 2 of kind B's status
};

class ScannerResolution : public testing::TestWithParam<ResolutionCase> {};

TEST_P(ScannerResolution, KindBReportsTheSwitchAndTheLineReadout) {
  const ResolutionCase& c = GetParam();
  // No dpi is passed for the document, so the reported resolution has to follow from the width of
  // the head.
  Rig rig(B, document(c.headPixels, 50), 100);
  pc::Machine& m = rig.m();
  const uint16_t status = rig.card.base + 1;
  EXPECT_EQ(m.inp(status), 0xFF) << "unpowered";
  rig.powerOn(0x80);
  EXPECT_EQ(m.inp(status), 0x08 | c.bits);
  rig.arm(0x02, 0x10000);
  m.scanner().pressButton();
  // Bit 7 is set for the first eighth of each 10 ms line period.
  int set = 0;
  int clear = 0;
  for (int i = 0; i < 1000; ++i) {
    // Each read moves the clock on, which is what carries the loop through the line periods. The
    // value is read once per round, so both checks look at the same moment.
    const uint8_t value = m.inp(status);
    EXPECT_EQ(value & 0x7F, 0x08 | c.bits);
    (value & 0x80 ? set : clear)++;
  }
  // An eighth of 1000 reads is 125; the margin of 10 allows for the loop starting and stopping
  // inside a period.
  EXPECT_NEAR(set, 1000 / 8, 10);
}

INSTANTIATE_TEST_SUITE_P(Switch, ScannerResolution,
                         testing::Values(ResolutionCase{"dpi300", 1264, 0x00},
                                         ResolutionCase{"dpi200", 840, 0x20},
                                         ResolutionCase{"dpi100", 424, 0x24}),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
