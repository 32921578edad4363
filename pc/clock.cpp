#include "pc/clock.h"

namespace pc {

Clock::Clock(Mode mode, uint64_t stepUs)
    : mode_(mode), stepUs_(stepUs), start_(std::chrono::steady_clock::now()) {}

uint64_t Clock::nowUs() const {
  if (mode_ == Mode::virtualSteps) return virtualUs_;
  auto elapsed = std::chrono::steady_clock::now() - start_;
  return wallOffsetUs_ +
         static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count());
}

void Clock::advance(uint64_t us) {
  if (mode_ == Mode::virtualSteps)
    virtualUs_ += us;
  else
    wallOffsetUs_ += us;
}

}  // namespace pc
