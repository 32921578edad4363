/*
 * Turns the machine clock's microseconds into the BIOS tick count and answers the int 1Ah and int
 * 15h services. Both services and the clock's hook go through update(), which recomputes the count
 * from absolute time, so late or irregular calls lose no ticks. Programs see the result through
 * the BIOS data area, which function 00h also reads back.
 */
#include "pc/timer.h"

#include "pc/bios_data.h"
#include "pc/layout.h"
#include "pc/machine.h"

namespace pc {

namespace {

constexpr uint64_t timerHz = 1193182;
constexpr uint64_t ticksDivisor = 65536;
constexpr uint64_t usPerSecond = 1'000'000;

uint64_t ticksAt(uint64_t us) {
  // The 128-bit product avoids the overflow 64 bits would meet after about 179 days. Rounds down:
  // 54925 us gives 0, 54926 us gives 1.
  return static_cast<uint64_t>(static_cast<unsigned __int128>(us) * timerHz / (ticksDivisor * usPerSecond));
}

// The first microsecond at which the count is past `ticks`.
uint64_t tickStartUs(uint64_t ticks) {
  const unsigned __int128 scaled = static_cast<unsigned __int128>(ticks) * ticksDivisor * usPerSecond;
  // Rounds up, so that ticksAt() of the result has already reached `ticks`: 1 gives 54926.
  return static_cast<uint64_t>((scaled + timerHz - 1) / timerHz);
}

}  // namespace

TimerBios::TimerBios(Machine& machine) : machine_(machine) {
  update();
  machine.clock().setTickHook([this] { update(); });
  machine.installService(0x1A, [this](Registers& r) { service1A(r); });
  machine.installService(0x15, [this](Registers& r) { service15(r); });
}

TimerBios::~TimerBios() { machine_.clock().setTickHook(nullptr); }

void TimerBios::update() {
  const uint64_t now = machine_.clock().nowUs();
  if (now < nextTickUs_) return;
  ticks_ = ticksAt(now);
  nextTickUs_ = tickStartUs(ticks_ + 1);
  // offset_ may be negative: setting 200 at tick 1000 stores -800, and the sum is 200 again.
  const uint64_t total = static_cast<uint64_t>(static_cast<int64_t>(ticks_) + offset_);
  Memory& mem = machine_.memory();
  const uint64_t day = total / ticksPerDay;
  if (day != day_) {
    day_ = day;
    mem.write8(layout::biosDataSegment, bda::midnightFlag, 1);
  }
  const auto count = static_cast<uint32_t>(total % ticksPerDay);
  mem.write16(layout::biosDataSegment, bda::tickCount, static_cast<uint16_t>(count));
  mem.write16(layout::biosDataSegment, static_cast<uint16_t>(bda::tickCount + 2), static_cast<uint16_t>(count >> 16));
}

void TimerBios::service1A(Registers& r) {
  Memory& mem = machine_.memory();
  switch (r.ah()) {
    case 0x00: {  // read the count into CX:DX; AL: midnight passed since the last read
      update();
      r.dx = mem.read16(layout::biosDataSegment, bda::tickCount);
      r.cx = mem.read16(layout::biosDataSegment, static_cast<uint16_t>(bda::tickCount + 2));
      r.setAl(mem.read8(layout::biosDataSegment, bda::midnightFlag));
      mem.write8(layout::biosDataSegment, bda::midnightFlag, 0);
      return;
    }
    case 0x01: {  // set the count from CX:DX
      const uint32_t wanted = ((static_cast<uint32_t>(r.cx) << 16) | r.dx) % ticksPerDay;
      update();
      offset_ = static_cast<int64_t>(wanted) - static_cast<int64_t>(ticks_);
      // Day 0 matches the wrapped count, so the update below does not take the change for a
      // midnight and raise the flag.
      day_ = 0;
      nextTickUs_ = 0;  // rewrite the data area now
      mem.write8(layout::biosDataSegment, bda::midnightFlag, 0);
      update();
      return;
    }
    default:  // the AT real-time clock functions: no clock chip
      r.setCarry(true);
      return;
  }
}

void TimerBios::service15(Registers& r) {
  if (r.ah() != 0x86) {
    // Not supported: the AT convention.
    r.setAh(0x86);
    r.setCarry(true);
    return;
  }
  // Wait CX:DX microseconds.
  machine_.clock().advance((static_cast<uint64_t>(r.cx) << 16) | r.dx);
  // A wait of 0001:0000 is 65536 us, longer than a tick, so the count must be current before the
  // caller resumes.
  update();
  r.setCarry(false);
}

}  // namespace pc
