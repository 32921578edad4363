/*
 * Time is the step count times a fixed step, or the steady clock since construction, plus what
 * advance added. The countdown in step leads to checkWatchdog, which runs the tick hook before
 * testing the limit.
 */
#include "pc/clock.h"

namespace pc {

Clock::Clock(Mode mode, uint64_t stepUs)
    : mode_(mode),
      virtualStepUs_(mode == Mode::virtualSteps ? stepUs : 0),
      start_(std::chrono::steady_clock::now()) {}

uint64_t Clock::wallNowUs() const {
  auto elapsed = std::chrono::steady_clock::now() - start_;
  return wallOffsetUs_ +
         static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count());
}

void Clock::advance(uint64_t us) {
  if (mode_ == Mode::virtualSteps)
    virtualOffsetUs_ += us;
  else
    wallOffsetUs_ += us;
  if (tickHook_) tickHook_();
}

void Clock::setWatchdog(uint64_t limitUs, std::function<void()> expired) {
  watchdog_ = std::move(expired);
  watchdogLimitUs_ = limitUs;
  feedWatchdog();
}

void Clock::feedWatchdog() {
  watchdogFedUs_ = nowUs();
  // This line must precede the countdown's reset, because steps() reads both: after 100 steps 256
  // - 156 becomes 356 - 256, still 100.
  checkAtStep_ = steps() + watchdogCheckSteps;
  stepsToCheck_ = watchdogCheckSteps;
}

void Clock::checkWatchdog() {
  checkAtStep_ += watchdogCheckSteps;
  stepsToCheck_ = watchdogCheckSteps;
  if (tickHook_) tickHook_();
  if (!watchdog_) return;
  if (nowUs() - watchdogFedUs_ > watchdogLimitUs_) {
    // Restarted before the call, which may leave by throwing.
    watchdogFedUs_ = nowUs();
    watchdog_();
  }
}

}  // namespace pc
