/*
 * Checks how the machine forms segment addresses, bounds reads at the top of memory, lets
 * unclaimed ports read FFh and leaves a program by throwing. Each test builds its own default
 * machine, so nothing carries over between them.
 */
#include <gtest/gtest.h>

#include "pc/machine.h"

namespace {

TEST(Memory, SegmentOffsetAddressing) {
  pc::Machine m({});
  // 1234:0010 is 12340h + 10h = 12350h, the same byte as 1235:0000.
  m.memory().write8(0x1234, 0x0010, 0xAB);
  EXPECT_EQ(m.memory().read8(0x1235, 0x0000), 0xAB);
  m.memory().write16(0xA000, 0x0000, 0x1234);
  EXPECT_EQ(m.memory().read8(0xA0000), 0x34);
  EXPECT_EQ(m.memory().read8(0xA0001), 0x12);
}

TEST(Memory, HighestAddressStaysInside) {
  pc::Machine m({});
  m.memory().write8(0xFFFF, 0xFFFF, 0x5A);  // 10FFEFh, above 1 MiB
  EXPECT_EQ(m.memory().read8(0x10FFEF), 0x5A);
  uint8_t buf[64];
  m.memory().readBlock(0x10FFF0, buf, sizeof buf);  // runs past the end: cut, zero-filled
  EXPECT_EQ(buf[63], 0);
  EXPECT_EQ(m.memory().span(0x10FFF0, 64), nullptr);
}

TEST(PortBus, UnclaimedPortsFloat) {
  pc::Machine m({});
  EXPECT_EQ(m.inp(0x2F0), 0xFF);
  uint8_t latch = 0;
  m.ports().attach(0x2F0, [&](uint16_t) { return latch; }, [&](uint16_t, uint8_t v) { latch = v; });
  m.outp(0x2F0, 0x42);
  EXPECT_EQ(m.inp(0x2F0), 0x42);
  m.outpw(0x2F0, 0x9911);  // low byte to the port, high byte to the next (unclaimed)
  EXPECT_EQ(latch, 0x11);
}

TEST(Machine, ExitUnwinds) {
  pc::Machine m({});
  try {
    // The call leaves by throwing, so reaching FAIL means that it returned.
    m.exitProgram(7);
    FAIL();
  } catch (const pc::ProgramExit& e) {
    EXPECT_EQ(e.code, 7);
  }
}

}  // namespace
