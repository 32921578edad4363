#pragma once
#include <cstdint>
#include <vector>

namespace host {

// A square wave of `samples` signed 16-bit mono samples, starting on the high half.
std::vector<int16_t> squareWave(int samples, int sampleRate, double frequencyHz, int16_t amplitude);

// The PC speaker's bell through the host's sound output. Without a sound device it
// stays silent.
class BellSound {
 public:
  BellSound();
  ~BellSound();
  BellSound(const BellSound&) = delete;
  BellSound& operator=(const BellSound&) = delete;

  void ring();
  // True once a ring found a sound device.
  bool available() const { return device_ != 0; }

 private:
  void open();

  bool tried_ = false;
  uint32_t device_ = 0;
  bool ownsSubsystem_ = false;
  std::vector<int16_t> tone_;
};

}  // namespace host
