// The region fill of the whole VGA drawing area (status line shown, 624 x 422 pixels)
// with a pattern and of a maze of one-pixel corridors, each paired in the same run with
// a plain flood fill, one pixel at a time through the raster primitives (ratio = ours /
// reference); a stamped circle of the largest radii the area holds; one character
// typed in a 16 x 32 font. Goals: the whole-area fill under 5 ms, each other under 1 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/main_loop.h"
#include "app/startup.h"
#include "bench/support/world.h"
#include "display/adapter.h"
#include "display/input.h"
#include "display/page.h"
#include "display/patterns.h"
#include "display/raster.h"
#include "pc/keyboard.h"
#include "pc/mouse.h"
#include "tools/circle.h"
#include "tools/drawing_settings.h"
#include "tools/fill.h"
#include "tools/text_tool.h"
#include "ui/editor.h"
#include "ui/font_store.h"

namespace {

using Clock = std::chrono::steady_clock;

// VGA as start-up leaves it, the main loop running, the drawing area white.
struct Canvas {
  bench::World world;
  pc::Machine& machine = world.machine();
  tess::Editor* ed = &world.ed();

  Canvas() {
    world.startScreen(tess::adapterVga, true);
    ed->app.running = true;
    clear();
  }
  const tess::ScreenLayout& l() const { return ed->display.layout; }
  void clear() {
    for (int16_t y = l().drawTop; y <= l().drawBottom; ++y)
      tess::hLine(*ed, l().drawLeft, y, l().drawRight, 0xFF);
  }
  // Walls on every other row, each with one gap, the gaps at alternate ends: a single
  // corridor that winds through the whole area.
  void maze() {
    clear();
    for (int16_t y = static_cast<int16_t>(l().drawTop + 1); y < l().drawBottom;
         y = static_cast<int16_t>(y + 2)) {
      const bool gapRight = ((y - l().drawTop) / 2) % 2 == 0;
      tess::hLine(*ed, static_cast<int16_t>(l().drawLeft + (gapRight ? 0 : 1)), y,
                  static_cast<int16_t>(l().drawRight - (gapRight ? 1 : 0)), 0x00);
    }
  }
  void pass(int x, int y, uint8_t buttons) {
    machine.mouse().hostMoveTo(x, y);
    machine.mouse().hostButtons(buttons);
    tess::mainLoopPass(*ed);
  }
  // A click of the Fill tool: the snapshot and the fill.
  void fillAt(int16_t x, int16_t y) {
    ed->display.mouse = {x, y, tess::Button::released, tess::Button::up};
    tess::fillTrack(*ed);
  }
};

// The reference: four-neighbour flood fill reading and painting single pixels.
void referenceFill(tess::Editor& ed, int16_t sx, int16_t sy, int16_t pattern, std::vector<int32_t>& todo) {
  const tess::ScreenLayout& l = ed.display.layout;
  const int16_t seed = tess::getPixel(ed, sx, sy);
  const int width = l.drawRight - l.drawLeft + 1;
  std::vector<uint8_t> done(static_cast<size_t>(width * (l.drawBottom - l.drawTop + 1)), 0);
  todo.clear();
  todo.push_back(sy << 16 | sx);
  while (!todo.empty()) {
    const int32_t p = todo.back();
    todo.pop_back();
    const auto x = static_cast<int16_t>(p & 0xFFFF);
    const auto y = static_cast<int16_t>(p >> 16);
    if (x < l.drawLeft || x > l.drawRight || y < l.drawTop || y > l.drawBottom) continue;
    uint8_t& d = done[static_cast<size_t>((y - l.drawTop) * width + x - l.drawLeft)];
    if (d || tess::getPixel(ed, x, y) != seed) continue;
    d = 1;
    const uint8_t b = tess::FillPatterns[static_cast<size_t>(pattern)][static_cast<size_t>(y % 8)];
    tess::blitReplace(ed, x, y, 1, static_cast<uint8_t>(~b << (x % 8)));
    todo.insert(todo.end(), {y << 16 | (x + 1), y << 16 | (x - 1), (y + 1) << 16 | x, (y - 1) << 16 | x});
  }
}

void pairedFill(benchmark::State& state, bool maze) {
  Canvas w;
  std::vector<int32_t> todo;
  const int16_t x = w.l().drawLeft, y = w.l().drawTop;
  double ours = 0, reference = 0;
  for (auto _ : state) {
    state.PauseTiming();
    maze ? w.maze() : w.clear();
    state.ResumeTiming();
    auto t0 = Clock::now();
    w.fillAt(x, y);
    ours += std::chrono::duration<double>(Clock::now() - t0).count();
    state.PauseTiming();
    maze ? w.maze() : w.clear();
    t0 = Clock::now();
    referenceFill(*w.ed, x, y, 16, todo);
    reference += std::chrono::duration<double>(Clock::now() - t0).count();
    state.ResumeTiming();
  }
  state.counters["ratio"] = ours / reference;
  state.counters["reference_ms"] = 1e3 * reference / static_cast<double>(state.iterations());
}

void fillWholeArea(benchmark::State& state) { pairedFill(state, false); }
BENCHMARK(fillWholeArea)->Unit(benchmark::kMillisecond);

void fillMaze(benchmark::State& state) { pairedFill(state, true); }
BENCHMARK(fillMaze)->Unit(benchmark::kMillisecond);

// The stamp of a circle touching all four sides of the area, brush width 1 and 7.
void circleLargest(benchmark::State& state) {
  Canvas w;
  const tess::ScreenLayout& l = w.l();
  w.ed->tools.lineWidth = static_cast<uint8_t>(state.range(0));
  const auto cx = static_cast<int16_t>((l.drawLeft + l.drawRight) / 2);
  const auto cy = static_cast<int16_t>((l.drawTop + l.drawBottom) / 2);
  const auto rx = static_cast<int16_t>(cx - l.drawLeft);
  const auto ry = static_cast<int16_t>(cy - l.drawTop);
  for (auto _ : state) tess::drawEllipse(*w.ed, cx, cy, rx, ry, tess::DrawMode::set);
}
BENCHMARK(circleLargest)->Arg(1)->Arg(7)->Unit(benchmark::kMicrosecond);

// A 16 x 32 font in the store: every glyph a checked block.
void storeLargeFont(tess::Editor& ed) {
  constexpr uint8_t glyphSize = 64;
  std::vector<uint8_t> file(6 + tess::fontLoadSize(glyphSize), 0);
  file[3] = 16;
  file[4] = 32;
  file[5] = glyphSize;
  for (size_t i = 6 + 95; i < file.size(); ++i) file[i] = (i & 1) ? 0xAA : 0x55;
  tess::storeFont(ed.app.fonts, file);
  ed.tools.currentFont = 12;
}

// One pass of the text tool that takes a key: the caret on and off, the character,
// its underline; with Auto Invert off a wrapped line is painted again now and then.
void typedCharacter(benchmark::State& state) {
  Canvas w;
  storeLargeFont(*w.ed);
  tess::installTool(*w.ed, {tess::textTrack, nullptr}, 22, 1);
  w.ed->tools.textToolChosen = true;
  w.ed->tools.underlineOn = true;
  w.ed->tools.autoInvertOn = static_cast<uint8_t>(state.range(0));
  w.pass(20, 60, 0);
  w.pass(20, 60, pc::mouse::leftButton);
  w.pass(20, 60, 0);
  tess::AppState& a = w.ed->app;
  for (auto _ : state) {
    w.machine.keyboard().push('W', 0x11);
    tess::mainLoopPass(*w.ed);
    // Back to the top before the text runs out of lines (it would then give the key
    // to the main loop's poll).
    if (a.feedbackY > w.l().drawBottom - 3 * 34) {
      state.PauseTiming();
      a.anchorY = a.feedbackY = 60;
      state.ResumeTiming();
    }
  }
}
BENCHMARK(typedCharacter)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
