#pragma once
#include <cstdint>

namespace pc {

class Machine;
struct Registers;

// The BIOS time services: the timer tick count (int 1Ah, and the copy in the BIOS
// data area) and the AT wait (int 15h function 86h).
//
// The 8253 timer ticks 1193182 / 65536 times a second (about 18.2065, one tick about
// 54.9 ms); the count starts at 0 when the machine is switched on, as at midnight, and
// runs over to 0 after a day of ticks, setting the midnight flag. Without an
// instruction stream there is no timer interrupt: the count in the data area is
// brought up to date every few milliseconds of machine time (the clock's check
// cadence), whenever time is advanced, and by the services here.
class TimerBios {
 public:
  static constexpr uint32_t ticksPerDay = 0x1800B0;

  explicit TimerBios(Machine& machine);
  ~TimerBios();
  TimerBios(const TimerBios&) = delete;
  TimerBios& operator=(const TimerBios&) = delete;

  // Brings 0040:006C and the midnight flag up to the machine's time. Cheap while the
  // tick has not changed.
  void update();

 private:
  void service1A(Registers& r);
  void service15(Registers& r);

  Machine& machine_;
  uint64_t ticks_ = 0;       // ticks since switch-on
  uint64_t nextTickUs_ = 0;  // machine time at which ticks_ next grows
  uint64_t day_ = 0;         // whole days in ticks_ + offset_, for the midnight flag
  int64_t offset_ = 0;       // set by int 1Ah function 01h
};

// Whole ticks from one count to a later one, across midnight; a count read twice
// within a day, in order.
constexpr uint32_t ticksElapsed(uint32_t from, uint32_t to) {
  return to >= from ? to - from : to + TimerBios::ticksPerDay - from;
}

}  // namespace pc
