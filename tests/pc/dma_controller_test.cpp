/*
 * Programs the DMA controller through the machine's I/O ports, as a guest program would, then
 * plays the device by offering bytes to deviceWrite. Channel setup goes through program and
 * register readback through readWord, and both clear the low/high flip-flop before using a 16-bit
 * register. Results are checked in the returned transfer, in the registers and in the machine's
 * memory. Every test builds its own machine, so no channel state passes from one to the next.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "pc/dma.h"
#include "pc/machine.h"

namespace {

using Dma = pc::DmaController;

// The usual programming of one channel: mask, mode, base address and count through
// the flip-flop, page, unmask.
void program(pc::Machine& m, int n, uint8_t page, uint16_t address, uint16_t count, uint8_t mode) {
  m.outp(Dma::pagePorts[n], page);
  // The channel stays masked until the last write, so it cannot take a byte while its address or
  // count is half set.
  m.outp(Dma::singleMaskPort, static_cast<uint8_t>(Dma::maskSet | n));
  m.outp(Dma::modePort, static_cast<uint8_t>(mode | n));
  // The address and count ports are eight bits wide and the flip-flop selects the half. Clearing
  // it before each pair makes the first write the low byte, whatever was accessed before.
  m.outp(Dma::clearFlipFlopPort, 0);
  m.outp(Dma::addressPort(n), static_cast<uint8_t>(address));
  m.outp(Dma::addressPort(n), static_cast<uint8_t>(address >> 8));
  m.outp(Dma::clearFlipFlopPort, 0);
  m.outp(Dma::countPort(n), static_cast<uint8_t>(count));
  m.outp(Dma::countPort(n), static_cast<uint8_t>(count >> 8));
  // Without the maskSet bit, the same port unmasks channel n.
  m.outp(Dma::singleMaskPort, static_cast<uint8_t>(n));
}

// Reads the low half first, which holds only because the flip-flop is cleared here. The two reads
// leave it at the low half again.
uint16_t readWord(pc::Machine& m, uint16_t port) {
  m.outp(Dma::clearFlipFlopPort, 0);
  uint8_t lo = m.inp(port);
  uint8_t hi = m.inp(port);
  return static_cast<uint16_t>(lo | (hi << 8));
}

// Values count up from first, so a byte found in memory tells its position in the data. They wrap
// after 255.
std::vector<uint8_t> bytes(std::size_t n, uint8_t first = 1) {
  std::vector<uint8_t> v(n);
  std::iota(v.begin(), v.end(), first);
  return v;
}

class DmaChannel : public testing::TestWithParam<int> {};

TEST_P(DmaChannel, SingleBlockRunsToTerminalCountAndMasksItself) {
  const int n = GetParam();
  pc::Machine m{pc::MachineConfig{}};
  // The count register holds one less than the length, so 9 means 10 bytes. Page 03h with address
  // 1000h starts at linear 31000h.
  program(m, n, 0x03, 0x1000, 9, 0x44);  // single, increment, write: 10 bytes
  EXPECT_FALSE(m.dma().masked(n));
  auto data = bytes(16);

  Dma::Transfer first = m.dma().deviceWrite(n, data.data(), 4);
  EXPECT_EQ(first.accepted, 4u);
  EXPECT_FALSE(first.terminalCount);
  EXPECT_EQ(m.inp(Dma::statusPort) & 0x0F, 0);
  // Four bytes in, the address has gone from 1000h to 1004h and the count from 9 to 5.
  EXPECT_EQ(readWord(m, Dma::addressPort(n)), 0x1004);
  EXPECT_EQ(readWord(m, Dma::countPort(n)), 5);

  Dma::Transfer rest = m.dma().deviceWrite(n, data.data() + 4, 12);
  EXPECT_EQ(rest.accepted, 6u);
  EXPECT_TRUE(rest.terminalCount);
  EXPECT_EQ(m.inp(Dma::statusPort) & 0x0F, Dma::terminalCountBit(n));
  EXPECT_EQ(m.inp(Dma::statusPort) & 0x0F, 0) << "the status read clears terminal count";
  EXPECT_TRUE(m.dma().masked(n));
  EXPECT_EQ(m.dma().deviceWrite(n, data.data(), 1).accepted, 0u);
  EXPECT_EQ(readWord(m, Dma::addressPort(n)), 0x100A);
  // The tenth byte takes the count below zero: 9 - 10 leaves FFFFh, which marks the end of the
  // block.
  EXPECT_EQ(readWord(m, Dma::countPort(n)), 0xFFFF);

  std::vector<uint8_t> memory(12);
  // Reads one byte more on each side of the block, so a write before 31000h or past 31009h would
  // show.
  m.memory().readBlock(0x31000 - 1, memory.data(), memory.size());
  EXPECT_EQ(memory, (std::vector<uint8_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0}));
}

INSTANTIATE_TEST_SUITE_P(Channels, DmaChannel, testing::Values(0, 1, 2, 3),
                         [](const auto& c) { return "channel" + std::to_string(c.param); });

struct TransferCase {
  const char* name;
  uint8_t mode;
  uint16_t address;
  uint16_t count;
  std::size_t offered;
  std::size_t accepted;
  bool terminalCount;
  uint32_t firstWritten;  // linear address of the first byte offered; 0: nothing written
  uint32_t lastWritten;   // linear address of the last byte taken
  uint16_t addressAfter;
  bool maskedAfter;
};

class DmaTransfers : public testing::TestWithParam<TransferCase> {};

TEST_P(DmaTransfers, MoveBytesAsTheModeSays) {
  const TransferCase& c = GetParam();
  pc::Machine m{pc::MachineConfig{}};
  // Marks the target page and the one after it, so a byte that was not written still reads EEh.
  m.memory().fill(0x20000, 0xEE, 0x20000);
  program(m, 1, 0x02, c.address, c.count, c.mode);
  auto data = bytes(c.offered);
  Dma::Transfer t = m.dma().deviceWrite(1, data.data(), data.size());
  EXPECT_EQ(t.accepted, c.accepted);
  EXPECT_EQ(t.terminalCount, c.terminalCount);
  // Only the low 16 bits are compared, as the page sits above them.
  EXPECT_EQ(m.dma().currentLinearAddress(1) & 0xFFFF, c.addressAfter);
  EXPECT_EQ(m.dma().masked(1), c.maskedAfter);
  if (c.firstWritten) {
    EXPECT_EQ(m.memory().read8(c.firstWritten), 1);
    // The data starts at 1, so the last byte taken has the value of the accepted count. For 10000h
    // bytes both sides wrap to 0.
    EXPECT_EQ(m.memory().read8(c.lastWritten), static_cast<uint8_t>(c.accepted));
  } else {
    EXPECT_EQ(m.memory().read8(0x20000 + c.address), 0xEE);
  }
}

// Decrement writes 0100h, 00FFh, 00FEh and 00FDh, and stops at 00FCh. The wrapping case goes
// FFFEh, FFFFh, 0000h, 0001h without carrying into the page. Auto-init takes only 4 of the 6 bytes
// offered, then reloads its address and stays unmasked.
INSTANTIATE_TEST_SUITE_P(
    Modes, DmaTransfers,
    testing::Values(
        TransferCase{"autoInitReloads", 0x54, 0x0100, 3, 6, 4, true, 0x20100, 0x20103, 0x0100, false},
        TransferCase{"decrement", 0x64, 0x0100, 3, 4, 4, true, 0x20100, 0x200FD, 0x00FC, true},
        TransferCase{"addressWrapsInsideThePage", 0x44, 0xFFFE, 3, 4, 4, true, 0x2FFFE, 0x20001, 0x0002,
                     true},
        TransferCase{"verifyCountsWithoutWriting", 0x40, 0x0100, 3, 4, 4, true, 0, 0, 0x0104, true},
        TransferCase{"readChannelRefusesDeviceBytes", 0x48, 0x0100, 3, 4, 0, false, 0, 0, 0x0100, false},
        TransferCase{"cascadeRefuses", 0xC4, 0x0100, 3, 4, 0, false, 0, 0, 0x0100, false},
        TransferCase{"fullPageCount", 0x44, 0x0000, 0xFFFF, 0x10000, 0x10000, true, 0x20000, 0x2FFFF, 0x0000,
                     true}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(DmaController, MaskCommandAndMasterClear) {
  pc::Machine m{pc::MachineConfig{}};
  uint8_t byte = 0x5A;
  program(m, 3, 0x01, 0, 0xFF, 0x44);
  m.outp(Dma::commandPort, Dma::commandDisable);
  EXPECT_EQ(m.dma().deviceWrite(3, &byte, 1).accepted, 0u) << "controller disabled";
  m.outp(Dma::commandPort, 0);
  EXPECT_EQ(m.dma().deviceWrite(3, &byte, 1).accepted, 1u);

  // 0Ah masks channels 1 and 3. The upper four bits read back as ones, hence FAh.
  m.outp(Dma::allMaskPort, 0x0A);
  EXPECT_EQ(m.inp(Dma::allMaskPort), 0xFA);
  EXPECT_EQ(m.dma().deviceWrite(3, &byte, 1).accepted, 0u);
  m.outp(Dma::clearMaskPort, 0);
  EXPECT_EQ(m.inp(Dma::allMaskPort), 0xF0);
  m.outp(Dma::masterClearPort, 0);
  EXPECT_EQ(m.inp(Dma::allMaskPort), 0xFF);
  EXPECT_EQ(m.dma().deviceWrite(3, &byte, 1).accepted, 0u);

  // The flip-flop is cleared by a master clear: the next access is a low byte.
  m.inp(Dma::addressPort(3));
  // The single read before this left the flip-flop at the high half. Without the clear, 34h and
  // 12h would land the wrong way round, as 3412h.
  m.outp(Dma::masterClearPort, 0);
  m.outp(Dma::addressPort(3), 0x34);
  m.outp(Dma::addressPort(3), 0x12);
  EXPECT_EQ(readWord(m, Dma::addressPort(3)), 0x1234);
  // The page register keeps its value through a master clear.
  EXPECT_EQ(m.inp(Dma::pagePorts[3]), 0x01);
}

TEST(DmaController, DevicesCatchUpBeforeEveryRegisterAccess) {
  pc::Machine m{pc::MachineConfig{}};
  program(m, 1, 0x02, 0, 99, 0x44);
  int calls = 0;
  std::vector<uint8_t> waiting = bytes(8);
  // Accepted bytes are erased from the queue, so a later call cannot transfer them twice. The
  // returned true keeps the channel's request bit set in the status register.
  m.dma().attachDevice(1, [&] {
    ++calls;
    if (!waiting.empty()) {
      auto t = m.dma().deviceWrite(1, waiting.data(), waiting.size());
      waiting.erase(waiting.begin(), waiting.begin() + static_cast<std::ptrdiff_t>(t.accepted));
    }
    return true;  // still requesting
  });
  // No test code calls deviceWrite directly here: the port accesses in readWord make the
  // controller run the callback first.
  EXPECT_EQ(readWord(m, Dma::addressPort(1)), 8) << "the bytes that came in are counted";
  EXPECT_GT(calls, 0);
  EXPECT_EQ(m.inp(Dma::statusPort) & 0xF0, 0x20) << "channel 1 request";
}

}  // namespace
