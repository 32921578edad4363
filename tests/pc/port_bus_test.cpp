// Both kinds of port handler on one bus: plain functions with a context and
// std::function handlers, replacing each other on the same port.
#include <gtest/gtest.h>

#include <vector>

#include "pc/port_bus.h"

namespace {

struct Latch {
  uint8_t value = 0x11;
  std::vector<uint16_t> writes;
};

uint8_t readLatch(void* context, uint16_t) { return static_cast<Latch*>(context)->value; }
void writeLatch(void* context, uint16_t port, uint8_t value) {
  auto& latch = *static_cast<Latch*>(context);
  latch.value = value;
  latch.writes.push_back(port);
}

TEST(PortBus, HandlersOfEitherKindReplaceEachOther) {
  pc::PortBus bus;
  Latch latch;
  EXPECT_FALSE(bus.claimed(0x300));
  EXPECT_EQ(bus.in8(0x300), 0xFF);

  bus.attach(0x300, readLatch, nullptr, &latch);  // read only: writes fall on nothing
  EXPECT_TRUE(bus.claimed(0x300));
  bus.out8(0x300, 0x22);
  EXPECT_EQ(bus.in8(0x300), 0x11);

  int calls = 0;
  bus.attach(0x300, [&](uint16_t) -> uint8_t { return 0x33; }, [&](uint16_t, uint8_t) { ++calls; });
  EXPECT_EQ(bus.in8(0x300), 0x33);
  bus.out8(0x300, 0x44);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(latch.value, 0x11);

  bus.attach(0x300, nullptr, writeLatch, &latch);  // write only: reads float
  EXPECT_TRUE(bus.claimed(0x300));
  EXPECT_EQ(bus.in8(0x300), 0xFF);
  bus.out8(0x300, 0x55);
  EXPECT_EQ(latch.value, 0x55);
  EXPECT_EQ(calls, 1);

  bus.detach(0x300);
  EXPECT_FALSE(bus.claimed(0x300));
  bus.out8(0x300, 0x66);
  EXPECT_EQ(latch.value, 0x55);
}

TEST(PortBus, WordAccessesAreTwoByteAccessesLowPortFirst) {
  pc::PortBus bus;
  Latch low, high;
  bus.attach(0x3FE, readLatch, writeLatch, &low);
  bus.attach(0x3FF, readLatch, writeLatch, &high);
  bus.out16(0x3FE, 0xBEEF);
  EXPECT_EQ(low.value, 0xEF);
  EXPECT_EQ(high.value, 0xBE);
  EXPECT_EQ(bus.in16(0x3FE), 0xBEEF);
}

}  // namespace
