/*
 * Tests the two steps that turn the command tail into settings. One step takes the first
 * blank-separated argument from the machine's command line, and the other reads a scanner model
 * and a display adapter from such an argument. Each step has its own table of cases, so the parser
 * is given its argument directly and needs no machine.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include "display/state.h"
#include "pc/machine.h"

namespace tess {
namespace {

struct ArgumentCase {
  const char* name;
  const char* argument;
  uint8_t scannerModel;
  uint16_t adapter;  // 0: detect
};

class CommandLineTest : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(CommandLineTest, ChoosesModelAndAdapter) {
  const auto& c = GetParam();
  const CommandLineChoice choice = parseCommandLine(c.argument);
  EXPECT_EQ(choice.scannerModel, c.scannerModel);
  EXPECT_EQ(choice.adapter, c.adapter);
}

// The digit and the letter are read separately: "h" has no digit and keeps model 4, while in "1E"
// the 1 sets the model and the E the adapter. In "2xV" the second character is x, which names no
// adapter, so the result stays at 0 although a V follows.
INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineTest,
    ::testing::Values(ArgumentCase{"None", "", 4, 0}, ArgumentCase{"ModelOneEga", "1E", 1, adapterEga},
                      ArgumentCase{"ModelTwoDetects", "2", 2, 0}, ArgumentCase{"ModelOneAloneDetects", "1", 1, 0},
                      ArgumentCase{"LowerCaseHercules", "h", 4, adapterHercules},
                      ArgumentCase{"LowerCaseEga", "e", 4, adapterEga}, ArgumentCase{"UpperCaseEga", "E", 4, adapterEga},
                      ArgumentCase{"UnknownLetterDetects", "x", 4, 0}, ArgumentCase{"Vga", "V", 4, adapterVga},
                      ArgumentCase{"OtherDigitIsModelFour", "9c", 4, adapterCga},
                      ArgumentCase{"OnlyTheSecondCharacterCounts", "2xV", 2, 0}),
    [](const auto& p) { return std::string(p.param.name); });

struct TailCase {
  const char* name;
  const char* tail;
  const char* first;
};

class CommandTailTest : public ::testing::TestWithParam<TailCase> {};

TEST_P(CommandTailTest, TakesTheFirstArgument) {
  pc::MachineConfig config;
  // The tail has to be in the config before the machine is built from it.
  config.commandLine = GetParam().tail;
  pc::Machine machine(config);
  EXPECT_EQ(readFirstArgument(machine), GetParam().first);
}

INSTANTIATE_TEST_SUITE_P(Tails, CommandTailTest,
                         ::testing::Values(TailCase{"Empty", "", ""}, TailCase{"LeadingBlank", " 1E", "1E"},
                                           TailCase{"SecondArgumentIgnored", "  h  2", "h"},
                                           TailCase{"OnlyBlanks", "   ", ""}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace tess
