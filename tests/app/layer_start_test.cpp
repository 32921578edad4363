// The start the tests of the layers below app use (tests/support/layer_start.cpp) against
// the program's own: everything those layers see must be the same.
#include "support/layer_start.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/editor_run.h"

namespace tess {
namespace {

using testing::EditorRun;

struct StartCase {
  const char* name;
  pc::AdapterKind adapter;
  const char* commandLine;
};

class LayerStartTest : public ::testing::TestWithParam<StartCase> {};

// The status line: the rows below the drawing area and above the scroll bar, between
// the left strip and the other scroll bar (those three are the app's).
std::vector<uint8_t> statusRows(const EditorRun& run) {
  std::vector<uint8_t> bytes;
  const ScreenLayout& l = run.ed->display.layout;
  for (int16_t y = static_cast<int16_t>(l.drawBottom + 1); y < l.maxY - 4; ++y)
    for (int16_t x = l.drawLeft; x <= l.drawRight; x = static_cast<int16_t>(x + 8)) {
      const PixelAddress a = pixelAddress(run.ed->display, x, y);
      bytes.push_back(run.machine->memory().read8(a.segment, a.offset));
    }
  return bytes;
}

TEST_P(LayerStartTest, LeavesWhatTheStartUpLeaves) {
  const StartCase& c = GetParam();
  EditorRun program(c.adapter, c.commandLine);
  ASSERT_FALSE(program.start().has_value());
  EditorRun layers(c.adapter, c.commandLine);
  layers.build();
  testing::startBelowApp(*layers.ed);

  const Editor& p = *program.ed;
  const Editor& l = *layers.ed;
  EXPECT_EQ(l.display.adapter, p.display.adapter);
  EXPECT_EQ(l.display.savedVideoMode, p.display.savedVideoMode);
  EXPECT_EQ(0, std::memcmp(&l.display.geometry, &p.display.geometry, sizeof p.display.geometry));
  EXPECT_EQ(0, std::memcmp(&l.display.layout, &p.display.layout, sizeof p.display.layout));
  EXPECT_EQ(0, std::memcmp(&l.display.work, &p.display.work, sizeof p.display.work));
  EXPECT_EQ(l.display.viewport.originX, p.display.viewport.originX);
  EXPECT_EQ(l.display.viewport.originY, p.display.viewport.originY);
  EXPECT_EQ(l.app.scannerModel, p.app.scannerModel);
  EXPECT_EQ(l.app.overviewRowFactor, p.app.overviewRowFactor);
  EXPECT_EQ(l.app.startDrive, p.app.startDrive);
  EXPECT_EQ(l.app.toolIdle, p.app.toolIdle);
  EXPECT_EQ(l.app.undoArmed, p.app.undoArmed);
  EXPECT_EQ(l.app.keyboardCaptured, p.app.keyboardCaptured);
  EXPECT_EQ(l.app.statusLineShown, p.app.statusLineShown);
  EXPECT_EQ(l.app.running, p.app.running);
  EXPECT_EQ(l.app.drawColour, p.app.drawColour);
  EXPECT_EQ(l.app.toolPrompt, p.app.toolPrompt);
  EXPECT_EQ(l.app.toolCursorShape, p.app.toolCursorShape);
  EXPECT_EQ(l.app.currentCursorShape, p.app.currentCursorShape);
  EXPECT_STREQ(l.app.status.lastText, p.app.status.lastText);
  EXPECT_EQ(l.app.fonts.interfaceGlyphs, p.app.fonts.interfaceGlyphs);
  EXPECT_EQ(layers.drawingArea(), program.drawingArea()) << "the page shown";
  EXPECT_EQ(statusRows(layers), statusRows(program)) << "the status line";
  const pc::MouseDriver& lm = layers.machine->mouse();
  const pc::MouseDriver& pm = program.machine->mouse();
  EXPECT_EQ(lm.minX(), pm.minX());
  EXPECT_EQ(lm.maxX(), pm.maxX());
  EXPECT_EQ(lm.minY(), pm.minY());
  EXPECT_EQ(lm.maxY(), pm.maxY());
}

INSTANTIATE_TEST_SUITE_P(Starts, LayerStartTest,
                         ::testing::Values(StartCase{"Detected", pc::AdapterKind::vga, ""},
                                           StartCase{"Model1Vga", pc::AdapterKind::vga, "1V"},
                                           StartCase{"Model2Hercules", pc::AdapterKind::hercules, "2H"},
                                           StartCase{"Model4Cga", pc::AdapterKind::cga, "4C"},
                                           StartCase{"EgaNamed", pc::AdapterKind::ega, "E"}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace tess
