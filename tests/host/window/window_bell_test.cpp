#include <gtest/gtest.h>

#include "host/window/bell_sound.h"

namespace {

TEST(BellTone, IsASquareWaveOfTheAskedPitch) {
  // 1000 Hz at 8000 samples a second: four high samples, four low, over and over.
  const auto wave = host::squareWave(16, 8000, 1000.0, 100);
  ASSERT_EQ(wave.size(), 16u);
  for (size_t i = 0; i < wave.size(); ++i) EXPECT_EQ(wave[i], (i % 8) < 4 ? 100 : -100) << "sample " << i;
}

TEST(BellTone, NothingForNoSamplesOrNoRate) {
  EXPECT_TRUE(host::squareWave(0, 8000, 1000.0, 100).empty());
  EXPECT_TRUE(host::squareWave(-5, 8000, 1000.0, 100).empty());
  const auto silent = host::squareWave(4, 0, 1000.0, 100);
  EXPECT_EQ(silent, std::vector<int16_t>(4, 0));
}

}  // namespace
