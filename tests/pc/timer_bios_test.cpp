/*
 * Checks the BIOS tick counter as a program sees it: in the words at segment 40h, through
 * interrupt 1Ah and through the waiting call of interrupt 15h. Each machine test builds its own
 * TimerFixture, moves the simulated clock and compares the readings. Order matters around
 * midnight, since a 1Ah read clears the flag that the data area also shows.
 */
#include <gtest/gtest.h>

#include "pc/bios_data.h"
#include "pc/machine.h"
#include "pc/timer.h"

namespace {

struct TimerFixture {
  pc::Machine machine{pc::MachineConfig{}};
  // Joins the low word at tickCount with the high word two bytes on: 0007h and 0001h give 65543.
  uint32_t dataAreaCount() const {
    const pc::Memory& mem = machine.memory();
    return mem.read16(0x40, pc::bda::tickCount) | static_cast<uint32_t>(mem.read16(0x40, pc::bda::tickCount + 2)) << 16;
  }
  uint8_t midnightFlag() const { return machine.memory().read8(0x40, pc::bda::midnightFlag); }
  // Starts from a fresh register set and returns what the handler left in it, so nothing carries
  // over between calls.
  pc::Registers call(uint8_t vector, uint8_t ah, uint16_t cx = 0, uint16_t dx = 0) {
    pc::Registers r;
    r.setAh(ah);
    r.cx = cx;
    r.dx = dx;
    machine.interrupt(vector, r);
    return r;
  }
};

struct TickCase {
  const char* name;
  uint64_t us;
  uint32_t count;
  uint8_t midnight;
};

class TimerTicks : public ::testing::TestWithParam<TickCase> {};

TEST_P(TimerTicks, ServiceAndDataAreaAgree) {
  const TickCase& c = GetParam();
  TimerFixture f;
  f.machine.clock().advance(c.us);
  // Both direct reads come before the first 1Ah call, which would wipe the flag they check.
  EXPECT_EQ(f.dataAreaCount(), c.count);
  EXPECT_EQ(f.midnightFlag(), c.midnight);
  pc::Registers r = f.call(0x1A, 0x00);
  EXPECT_EQ((static_cast<uint32_t>(r.cx) << 16) | r.dx, c.count);
  EXPECT_EQ(r.al(), c.midnight);
  EXPECT_EQ(f.midnightFlag(), 0);  // a read clears the flag
  EXPECT_EQ(f.call(0x1A, 0x00).al(), 0);
}

// The day ends by ticks, not by seconds: 1573040 ticks of about 54.925 ms last some 86399.87 s, so
// 86399.9 s already reads 0 with the flag set.
INSTANTIATE_TEST_SUITE_P(Timer, TimerTicks,
                         ::testing::Values(TickCase{"switchedOn", 0, 0, 0},
                                           TickCase{"justBeforeTheFirstTick", 54'900, 0, 0},
                                           TickCase{"firstTick", 54'926, 1, 0},
                                           TickCase{"oneSecond", 1'000'000, 18, 0},
                                           TickCase{"oneHourPastTheLowWord", 3'600'000'000, 65'543, 0},
                                           TickCase{"lastSecondOfTheDay", 86'399'000'000, 1'573'024, 0},
                                           TickCase{"midnight", 86'399'900'000, 0, 1},
                                           TickCase{"nextDay", 86'401'000'000, 20, 1}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(Timer, DataAreaFollowsPortAccessesWithoutServiceCalls) {
  TimerFixture f;
  // 200 ms of port reads: the count goes up without anybody calling the BIOS.
  const uint64_t until = f.machine.clock().nowUs() + 200'000;
  while (f.machine.clock().nowUs() < until) f.machine.inp(0x379);
  const uint32_t ticks = f.dataAreaCount();
  EXPECT_GE(ticks, 3u);
  EXPECT_LE(ticks, 4u);
}

TEST(Timer, SetCountMovesTheReadingAndKeepsTicking) {
  TimerFixture f;
  f.machine.clock().advance(1'000'000);
  f.call(0x1A, 0x01, 0x0018, 0x00AF);  // the last tick of the day
  EXPECT_EQ(f.dataAreaCount(), pc::TimerBios::ticksPerDay - 1);
  // 60 ms is longer than one tick and shorter than two, so the count steps once, from 1573039 to
  // 0.
  f.machine.clock().advance(60'000);
  pc::Registers r = f.call(0x1A, 0x00);
  EXPECT_EQ((static_cast<uint32_t>(r.cx) << 16) | r.dx, 0u);
  EXPECT_EQ(r.al(), 1);
}

TEST(Timer, WaitAdvancesTheMachineByCxDxMicroseconds) {
  TimerFixture f;
  const uint64_t before = f.machine.clock().nowUs();
  pc::Registers r = f.call(0x15, 0x86, 0x0001, 0x86A0);  // 100000 us
  EXPECT_FALSE(r.carry());
  // The call itself costs one default step on top of the 100000 us asked for.
  EXPECT_EQ(f.machine.clock().nowUs() - before, 100'000 + pc::Clock::defaultStepUs);
  EXPECT_EQ(f.dataAreaCount(), 1u);
}

TEST(Timer, OtherSystemServicesAreRefused) {
  TimerFixture f;
  pc::Registers r = f.call(0x15, 0x88);
  EXPECT_TRUE(r.carry());
  EXPECT_EQ(r.ah(), 0x86);
}

struct ElapsedCase {
  const char* name;
  uint32_t from, to, ticks;
};

class TimerElapsed : public ::testing::TestWithParam<ElapsedCase> {};

TEST_P(TimerElapsed, CountsAcrossMidnight) {
  const ElapsedCase& c = GetParam();
  EXPECT_EQ(pc::ticksElapsed(c.from, c.to), c.ticks);
}

// Across midnight the two parts add up: 2 ticks to the end of the day and 3 after it give 5.
INSTANTIATE_TEST_SUITE_P(Timer, TimerElapsed,
                         ::testing::Values(ElapsedCase{"same", 100, 100, 0}, ElapsedCase{"later", 100, 156, 56},
                                           ElapsedCase{"overMidnight", pc::TimerBios::ticksPerDay - 2, 3, 5}),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
