// The port collects strobed bytes for a printer that promises to take several and
// hands them over in blocks, without changing what the program sees at any byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pc/machine.h"
#include "pc/parallel.h"

namespace {

using Status = pc::PrinterSink::Status;

// Promises `promise` bytes at a time, takes at most `takeAtMost` of each block, and
// turns `after` once it holds `turnAt` bytes.
struct BlockSink : pc::PrinterSink {
  std::size_t promise = 64;
  std::size_t takeAtMost = SIZE_MAX;
  std::size_t turnAt = SIZE_MAX;
  Status after = Status::busy;
  Status forced = Status::ready;
  std::vector<uint8_t> bytes;
  std::vector<uint64_t> times;
  std::vector<std::size_t> blocks;
  std::size_t bytesAtIdle = 0;

  Status status() const override {
    if (forced != Status::ready) return forced;
    return bytes.size() < turnAt ? Status::ready : after;
  }
  std::size_t readyBytes() const override {
    return std::min(promise, turnAt - std::min(turnAt, bytes.size()));
  }
  void write(uint8_t b, uint64_t t) override { writeBlock(&b, &t, 1); }
  std::size_t writeBlock(const uint8_t* b, const uint64_t* t, std::size_t n) override {
    n = std::min(n, takeAtMost);
    blocks.push_back(n);
    bytes.insert(bytes.end(), b, b + n);
    times.insert(times.end(), t, t + n);
    return n;
  }
  void idle(uint64_t) override { bytesAtIdle = bytes.size(); }
};

struct Rig {
  std::shared_ptr<BlockSink> sink = std::make_shared<BlockSink>();
  std::unique_ptr<pc::Machine> machine;
  std::vector<uint8_t> sent;
  std::vector<uint64_t> strobeTimes;

  Rig() {
    pc::MachineConfig config;
    config.lpt[0] = sink;
    machine = std::make_unique<pc::Machine>(config);
  }
  // One byte as the drivers send it: the status, the data, the strobe pulse. False
  // when the status says the printer is not ready.
  bool send(uint8_t b) {
    pc::Machine& m = *machine;
    if ((m.inp(0x379) & 0x98) != 0x98) return false;
    m.outp(0x378, b);
    m.outp(0x37A, 0x0D);
    strobeTimes.push_back(m.clock().nowUs());
    m.outp(0x37A, 0x0C);
    sent.push_back(b);
    return true;
  }
  // Sends count bytes until one is refused; how many went.
  std::size_t sendAll(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
      if (!send(static_cast<uint8_t>(i * 7 + 1))) return i;
    return count;
  }
};

struct BlockCase {
  const char* name;
  std::size_t promise;
  std::size_t takeAtMost;
  std::size_t turnAt;
  Status after;
  std::size_t sending;
  std::size_t sent;                  // before a byte is refused
  std::vector<std::size_t> blocks;  // as handed over, the last by the flush
  uint8_t statusAfter;
};

class PortBlocks : public testing::TestWithParam<BlockCase> {};

TEST_P(PortBlocks, EveryByteArrivesInOrderAndTheStatusTurnsAtItsByte) {
  const BlockCase& c = GetParam();
  Rig r;
  r.sink->promise = c.promise;
  r.sink->takeAtMost = c.takeAtMost;
  r.sink->turnAt = c.turnAt;
  r.sink->after = c.after;
  EXPECT_EQ(r.sendAll(c.sending), c.sent);
  EXPECT_EQ(r.machine->inp(0x379), c.statusAfter);
  r.machine->parallel().flush();
  EXPECT_EQ(r.sink->bytes, r.sent);
  EXPECT_EQ(r.sink->times, r.strobeTimes);
  EXPECT_EQ(r.sink->blocks, c.blocks);
}

INSTANTIATE_TEST_SUITE_P(
    Printers, PortBlocks,
    testing::Values(BlockCase{"blocksOfThePromise", 64, SIZE_MAX, SIZE_MAX, Status::busy, 150, 150, {64, 64, 22}, 0xDF},
                    BlockCase{"oneByteAtATime", 1, SIZE_MAX, SIZE_MAX, Status::busy, 3, 3, {1, 1, 1}, 0xDF},
                    BlockCase{"busyAtItsByte", 64, SIZE_MAX, 100, Status::busy, 150, 100, {64, 36}, 0x5F},
                    BlockCase{"offlineAtItsByte", 64, SIZE_MAX, 70, Status::offline, 150, 70, {64, 6}, 0xC7},
                    BlockCase{"takesPartOfEachBlock", 8, 5, SIZE_MAX, Status::busy, 16, 16, {5, 3, 5, 3}, 0xDF}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(PortBlocks, IdleHandsTheBytesOverBeforeThePrinterSeesThePause) {
  Rig r;
  r.sendAll(10);
  EXPECT_TRUE(r.sink->bytes.empty());
  r.machine->parallel().idle();
  EXPECT_EQ(r.sink->bytesAtIdle, 10u);
  EXPECT_EQ(r.sink->bytes, r.sent);
}

TEST(PortBlocks, AChangeFromOutsideShowsAtTheNextStatusRead) {
  Rig r;
  r.sendAll(5);
  r.sink->forced = Status::paperOut;
  EXPECT_EQ(r.machine->inp(0x379), 0xDF);  // the promise still holds until told
  r.sink->statusChanged();
  EXPECT_EQ(r.machine->inp(0x379), 0x77);
  EXPECT_EQ(r.sink->bytes, r.sent);  // what was strobed went before the new status
}

}  // namespace
