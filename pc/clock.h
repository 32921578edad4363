#pragma once
#include <chrono>
#include <cstdint>
#include <functional>

namespace pc {

// The machine's notion of time. Devices advance on it when the program touches them.
// Headless runs step it by a fixed amount per access, so a run is repeatable; the
// window follows the wall clock.
class Clock {
 public:
  enum class Mode { virtualSteps, wallClock };
  static constexpr uint64_t defaultStepUs = 20;

  explicit Clock(Mode mode = Mode::virtualSteps, uint64_t stepUs = defaultStepUs);

  Mode mode() const { return mode_; }
  // The time an access takes in virtual mode.
  uint64_t stepUs() const { return virtualStepUs_; }
  uint64_t nowUs() const {
    return mode_ == Mode::virtualSteps ? virtualOffsetUs_ + steps() * virtualStepUs_ : wallNowUs();
  }
  // One device access or service call: a countdown to the watchdog's next look, every
  // few hundred of them. Virtual time follows from the count, so that a step is one
  // decrement in memory (a printed byte takes four).
  void step() {
    if (--stepsToCheck_ == 0) checkWatchdog();
  }
  // Time passing without accesses (a script's wait, a host sleep in virtual mode).
  void advance(uint64_t us);

  // The host's watchdog: once more than limitUs of clock time pass without a feed,
  // a step calls `expired` (which may throw to stop the run). Checked every few
  // hundred steps so that a step stays cheap.
  void setWatchdog(uint64_t limitUs, std::function<void()> expired);
  void feedWatchdog();

  // Called at the watchdog's check cadence and after every advance: the BIOS timer
  // tick follows the clock through it.
  void setTickHook(std::function<void()> hook) { tickHook_ = std::move(hook); }

 private:
  static constexpr uint32_t watchdogCheckSteps = 256;
  void checkWatchdog();
  uint64_t wallNowUs() const;

  Mode mode_;
  uint64_t virtualStepUs_;        // the step in virtual mode, 0 on the wall clock
  uint64_t virtualOffsetUs_ = 0;  // what advance added
  // The steps taken are checkAtStep_ - stepsToCheck_.
  uint64_t steps() const { return checkAtStep_ - stepsToCheck_; }
  std::chrono::steady_clock::time_point start_;
  uint64_t wallOffsetUs_ = 0;
  std::function<void()> watchdog_;
  std::function<void()> tickHook_;
  uint64_t watchdogLimitUs_ = 0;
  uint64_t watchdogFedUs_ = 0;
  uint64_t checkAtStep_ = watchdogCheckSteps;
  uint64_t stepsToCheck_ = watchdogCheckSteps;
};

}  // namespace pc
