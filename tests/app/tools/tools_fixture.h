#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "support/editor_run.h"
#include "app/main_loop.h"
#include "display/geometry.h"
#include "display/raster.h"
#include "pc/video.h"
#include "tools/drawing_settings.h"

namespace tess::testing {

// The editor started on VGA with a white page; main-loop passes with the mouse at a
// point, the drawing area's bytes and frames.
class ToolsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(run.start().has_value()) << run.host.console; }
  Editor& ed() { return *run.ed; }

  void pass(int x, int y, uint8_t buttons = 0) {
    run.mouse(x, y, buttons);
    mainLoopPass(ed());
  }
  void click(int x, int y, uint8_t button = pc::mouse::leftButton) {
    pass(x, y, button);
    pass(x, y, 0);
  }
  // Press at the first point, one pass per point after it, release at the last.
  void stroke(const std::vector<std::pair<int, int>>& points, uint8_t button = pc::mouse::leftButton) {
    pass(points.front().first, points.front().second);
    for (const auto& [x, y] : points) pass(x, y, button);
    pass(points.back().first, points.back().second);
  }

  std::vector<uint8_t> drawingArea() const { return run.drawingArea(); }
  bool black(int16_t x, int16_t y) { return getPixel(ed(), x, y) == 0; }
  int blackIn(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    int n = 0;
    for (int16_t y = y1; y <= y2; ++y)
      for (int16_t x = x1; x <= x2; ++x) n += black(x, y) ? 1 : 0;
    return n;
  }
  // The screen from (x, y), w by h pixels.
  pc::Frame screen(int x, int y, int w, int h) {
    pc::Frame f;
    run.machine->video().render(f);
    pc::Frame out;
    out.width = w;
    out.height = h;
    for (int py = y; py < y + h; ++py)
      for (int px = x; px < x + w; ++px) out.pixels.push_back(f.at(px, py));
    return out;
  }

  EditorRun run;
};

}  // namespace tess::testing
