/*
 * Checks how the adapter is recognised, put into graphics mode and given back its video mode on
 * exit, against an emulated PC. Detection and mode setting run on a machine configured with the
 * adapter in question and are judged by the returned values and by BIOS data in its memory.
 * Restoring is judged by the video interrupt calls it makes, which a recording handler collects.
 * Each group is a table of cases run by one test body.
 */
#include "display/adapter.h"

#include <gtest/gtest.h>

#include <vector>

#include "display/geometry.h"
#include "pc/machine.h"

namespace tess {
namespace {

// The detected code is passed on to setScreenGeometry, and accepted is the answer expected there.
// The monochrome EGA and VGA are thus recognised by detection but refused a screen geometry.
struct DetectCase {
  const char* name;
  pc::AdapterKind installed;
  uint16_t detected;
  bool accepted;
};

class DetectAdapterTest : public ::testing::TestWithParam<DetectCase> {};

TEST_P(DetectAdapterTest, ReadsTheBiosAnswers) {
  const auto& c = GetParam();
  pc::MachineConfig config;
  config.adapter = c.installed;
  pc::Machine machine(config);
  EXPECT_EQ(detectAdapter(machine), c.detected);
  ScreenGeometry g;
  EXPECT_EQ(setScreenGeometry(g, c.detected), c.accepted);
}

INSTANTIATE_TEST_SUITE_P(Installed, DetectAdapterTest,
                         ::testing::Values(DetectCase{"Vga", pc::AdapterKind::vga, adapterVga, true},
                                           DetectCase{"Ega", pc::AdapterKind::ega, adapterEga, true},
                                           DetectCase{"Cga", pc::AdapterKind::cga, adapterCga, true},
                                           DetectCase{"Hercules", pc::AdapterKind::hercules, adapterHercules, true},
                                           DetectCase{"EgaMonochromeRefused", pc::AdapterKind::egaMono, adapterEgaMono, false},
                                           DetectCase{"VgaMonochromeRefused", pc::AdapterKind::vgaMono, adapterVgaMono, false}),
                         [](const auto& p) { return std::string(p.param.name); });

// maxX and maxY are the last coordinates, not counts: 639 and 479 stand for 640 by 480 pixels.
struct ModeCase {
  const char* name;
  pc::AdapterKind installed;
  uint16_t adapter;
  int16_t maxX, maxY;
  uint8_t biosMode;  // in 0040:0049 afterwards
};

class GraphicsModeTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(GraphicsModeTest, SetsModeAndSize) {
  const auto& c = GetParam();
  pc::MachineConfig config;
  config.adapter = c.installed;
  pc::Machine machine(config);
  const ScreenSize size = setGraphicsMode(machine, c.adapter);
  EXPECT_EQ(size.maxX, c.maxX);
  EXPECT_EQ(size.maxY, c.maxY);
  EXPECT_EQ(machine.memory().read8(0x40, 0x49), c.biosMode);
}

// The monochrome VGA has a graphics mode here although setScreenGeometry refuses its code, so the
// two functions do not accept the same set of adapters.
INSTANTIATE_TEST_SUITE_P(Adapters, GraphicsModeTest,
                         ::testing::Values(ModeCase{"Ega", pc::AdapterKind::ega, adapterEga, 639, 349, 0x10},
                                           ModeCase{"Vga", pc::AdapterKind::vga, adapterVga, 639, 479, 0x12},
                                           ModeCase{"Cga", pc::AdapterKind::cga, adapterCga, 639, 199, 0x06},
                                           ModeCase{"Hercules", pc::AdapterKind::hercules, adapterHercules, 719, 346, 0x06},
                                           ModeCase{"VgaMono", pc::AdapterKind::vgaMono, adapterVgaMono, 639, 479, 0x11}),
                         [](const auto& p) { return std::string(p.param.name); });

struct RestoreCase {
  const char* name;
  uint16_t adapter;
  uint16_t savedWord;  // as video function 0Fh gave it: AH columns, AL mode
  uint8_t modeSet;
};

class RestoreVideoTest : public ::testing::TestWithParam<RestoreCase> {};

TEST_P(RestoreVideoTest, SetsTheModeByAdapter) {
  const auto& c = GetParam();
  // The machine has the default configuration in every case, so the expected mode must follow from
  // the adapter argument and the saved word alone.
  pc::Machine machine(pc::MachineConfig{});
  std::vector<uint16_t> calls;
  // The handler takes over interrupt 10h and only records AX, so the requested mode can be read
  // exactly as it was passed.
  machine.installService(0x10, [&](pc::Registers& r) { calls.push_back(r.ax); });
  restoreVideo(machine, c.adapter, c.savedWord);
  // One call is required, which also guards the index below. Comparing the whole of AX proves that
  // AH is zero and the saved column count was dropped: 0x5003 must arrive as 0x0003.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], c.modeSet);  // AH 00h: set mode
}

// EGA, VGA and CGA cases get the low byte of the saved word back. Hercules gets mode 6 whatever
// was saved, here 7, and an unknown adapter gets text mode 3 even though 0x12 was saved.
INSTANTIATE_TEST_SUITE_P(Adapters, RestoreVideoTest,
                         ::testing::Values(RestoreCase{"EgaSavedMode", adapterEga, 0x5003, 0x03},
                                           RestoreCase{"VgaMonoSavedMode", adapterVgaMono, 0x5007, 0x07},
                                           RestoreCase{"CgaSavedMode", adapterCga, 0x2801, 0x01},
                                           RestoreCase{"HerculesModeSix", adapterHercules, 0x5007, 0x06},
                                           RestoreCase{"UnknownTextMode", 0, 0x5012, 0x03}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace tess
