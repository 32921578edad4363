#include <gtest/gtest.h>

#include <string>

#include "tools/rectangle.h"
#include "ui/editor.h"

namespace tess {
namespace {

// The Rectangle tool's stamp: a black frame only for style 0 while the Rectangle is
// chosen in black (the ink flag set by the Tools list); the pattern in drawColour.
struct StampInkCase {
  const char* name;
  uint8_t activeToolItem, selectedColour, boxInkFlag;
  int16_t style;
  Ink frame;
};

class StampInkTest : public ::testing::TestWithParam<StampInkCase> {};

TEST_P(StampInkTest, FollowsTheInkRule) {
  const StampInkCase& c = GetParam();
  pc::Machine machine{pc::MachineConfig{}};
  Editor ed(machine);
  ed.tools.activeToolItem = c.activeToolItem;
  ed.tools.selectedColour = c.selectedColour;
  ed.tools.boxInkFlag = c.boxInkFlag;
  // The pattern follows the stroke's colour, not the chosen one: a right-button
  // stroke draws in the other colour.
  struct Stroke {
    uint8_t drawColour;
    Ink pattern;
  };
  for (const Stroke stroke : {Stroke{0, Ink::white}, Stroke{1, Ink::black}}) {
    ed.app.drawColour = stroke.drawColour;
    const BoxInk ink = stampInk(ed, c.style);
    EXPECT_EQ(ink.frame, c.frame) << "drawColour " << int{stroke.drawColour};
    EXPECT_EQ(ink.pattern, stroke.pattern) << "drawColour " << int{stroke.drawColour};
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rule, StampInkTest,
    ::testing::Values(StampInkCase{"RectangleBlackInkStyle0", 8, 1, 1, boxFrameOnly, Ink::black},
                      StampInkCase{"InkFlagClear", 8, 1, 0, boxFrameOnly, Ink::white},
                      StampInkCase{"WhiteSelected", 8, 0, 1, boxFrameOnly, Ink::white},
                      StampInkCase{"OtherTool", 2, 1, 1, boxFrameOnly, Ink::white},
                      StampInkCase{"PatternBoxStyle", 8, 1, 1, boxPatternFramed, Ink::white},
                      StampInkCase{"PatternOnlyStyle", 8, 1, 1, boxPattern, Ink::white}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace tess
