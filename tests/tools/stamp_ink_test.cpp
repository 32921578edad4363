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
  uint8_t activeToolItem;
  Ink selectedColour;
  bool boxInkFlag;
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
  for (const Ink stroke : {Ink::white, Ink::black}) {
    ed.app.drawColour = stroke;
    const BoxInk ink = stampInk(ed, c.style);
    EXPECT_EQ(ink.frame, c.frame) << "stroke black: " << (stroke == Ink::black);
    EXPECT_EQ(ink.pattern, stroke) << "stroke black: " << (stroke == Ink::black);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rule, StampInkTest,
    ::testing::Values(StampInkCase{"RectangleBlackInkStyle0", 8, Ink::black, true, boxFrameOnly, Ink::black},
                      StampInkCase{"InkFlagClear", 8, Ink::black, false, boxFrameOnly, Ink::white},
                      StampInkCase{"WhiteSelected", 8, Ink::white, true, boxFrameOnly, Ink::white},
                      StampInkCase{"OtherTool", 2, Ink::black, true, boxFrameOnly, Ink::white},
                      StampInkCase{"PatternBoxStyle", 8, Ink::black, true, boxPatternFramed, Ink::white},
                      StampInkCase{"PatternOnlyStyle", 8, Ink::black, true, boxPattern, Ink::white}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace tess
