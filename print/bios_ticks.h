#pragma once
#include <cstdint>

#include "pc/bios_data.h"
#include "pc/layout.h"
#include "pc/machine.h"
#include "pc/timer.h"

namespace tess {

// The BIOS timer tick count (0040:006C), about 18.2 ticks a second. Read from the data
// area rather than through int 1Ah, so that looking at the time costs no service call.
inline uint32_t biosTickCount(const pc::Machine& pc) {
  const pc::Memory& mem = pc.memory();
  return mem.read16(pc::layout::biosDataSegment, pc::bda::tickCount) |
         static_cast<uint32_t>(mem.read16(pc::layout::biosDataSegment, pc::bda::tickCount + 2)) << 16;
}

// A span of machine time in whole ticks (65536 / 1193182 s, about 54.9 ms), rounded up.
constexpr uint32_t ticksFor(uint64_t us) {
  constexpr uint64_t hz = 1193182, divisor = 65536ull * 1'000'000;
  return static_cast<uint32_t>((us * hz + divisor - 1) / divisor);
}

}  // namespace tess
