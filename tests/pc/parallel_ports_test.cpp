/*
 * Drives the parallel port registers as a printing program would and checks what reaches the sink.
 * A byte is latched by a write to 378h and handed over when a write to 37Ah asserts the strobe,
 * provided the sink reports ready. Status reads at 379h follow the sink, and the BIOS data area
 * lists the ports that have one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "pc/bios_data.h"
#include "pc/machine.h"
#include "pc/parallel.h"

namespace {

using Status = pc::PrinterSink::Status;

// The status is whatever the test puts in now, so a test can change the printer between two port
// accesses.
struct RecordingSink : pc::PrinterSink {
  Status now = Status::ready;
  std::vector<uint8_t> bytes;
  std::vector<uint64_t> times;
  Status status() const override { return now; }
  void write(uint8_t b, uint64_t t) override {
    bytes.push_back(b);
    times.push_back(t);
  }
};

struct Fixture {
  std::shared_ptr<RecordingSink> lpt1 = std::make_shared<RecordingSink>();
  std::unique_ptr<pc::Machine> machine;
  explicit Fixture(bool withLpt2 = false) {
    pc::MachineConfig config;
    config.lpt[0] = lpt1;
    // The second sink is not kept by the fixture; its presence is enough to make LPT2 exist.
    if (withLpt2) config.lpt[1] = std::make_shared<RecordingSink>();
    machine = std::make_unique<pc::Machine>(config);
  }
};

TEST(ParallelPorts, BiosDataAreaHoldsBasesOfPresentPortsOnly) {
  Fixture one;
  EXPECT_EQ(one.machine->memory().read16(0x40, pc::bda::lpt1Port), 0x378);
  EXPECT_EQ(one.machine->memory().read16(0x40, pc::bda::lpt2Port), 0);
  EXPECT_EQ(one.machine->inp(0x279), 0xFF);  // no port: the bus floats
  Fixture both(true);
  EXPECT_EQ(both.machine->memory().read16(0x40, pc::bda::lpt2Port), 0x278);
}

struct StatusCase {
  const char* name;
  Status sink;
  uint8_t status;
};

class StatusLines : public testing::TestWithParam<StatusCase> {};

TEST_P(StatusLines, FollowTheSink) {
  Fixture f;
  f.lpt1->now = GetParam().sink;
  EXPECT_EQ(f.machine->inp(0x379), GetParam().status);
}

// Against ready, busy clears bit 7, offline clears bits 4 and 3, and paperOut clears bits 7 and 3.
// Bit 5, the paper-out line, is clear in the first three and set in the last.
INSTANTIATE_TEST_SUITE_P(Sinks, StatusLines,
                         testing::Values(StatusCase{"ready", Status::ready, 0xDF},
                                         StatusCase{"busy", Status::busy, 0x5F},
                                         StatusCase{"offline", Status::offline, 0xC7},
                                         StatusCase{"paperOut", Status::paperOut, 0x77}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(ParallelPorts, StrobeEdgeDeliversTheLatchedByteWithItsTime) {
  Fixture f;
  pc::Machine& m = *f.machine;
  m.outp(0x378, 0x41);
  EXPECT_EQ(m.inp(0x378), 0x41);
  EXPECT_TRUE(f.lpt1->bytes.empty());  // the data lines alone print nothing
  m.outp(0x37A, 0x0D);
  // Taken before the next port access, because accesses move the clock on and the byte must carry
  // the time of the strobe edge.
  uint64_t strobeTime = m.clock().nowUs();
  m.outp(0x37A, 0x0D);  // strobe still asserted: no second byte
  m.outp(0x37A, 0x0C);
  ASSERT_EQ(f.lpt1->bytes, std::vector<uint8_t>{0x41});
  EXPECT_EQ(f.lpt1->times[0], strobeTime);
  // The low bits read back as written, 0Ch, and the top three read as ones: E0h + 0Ch = ECh.
  EXPECT_EQ(m.inp(0x37A), 0xEC);
  EXPECT_EQ(m.inp(0x379), 0xDF);  // the acknowledge pulse is over by the next access
}

TEST(ParallelPorts, PrinterThatIsNotReadyTakesNoByte) {
  Fixture f;
  f.lpt1->now = Status::busy;
  f.machine->outp(0x378, 0x41);
  f.machine->outp(0x37A, 0x0D);
  // The full pulse is played, so neither edge of the strobe may deliver the byte to a busy
  // printer.
  f.machine->outp(0x37A, 0x0C);
  EXPECT_TRUE(f.lpt1->bytes.empty());
}

}  // namespace
