// The raster primitives at the sizes the interface uses them, per adapter: the text
// of a full status line, a patterned box over the whole drawing area, and a save and
// restore of the whole drawing area. Goal: each well under 1 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "display/geometry.h"
#include "display/raster.h"
#include "ui/editor.h"
#include "ui/fonts.h"

namespace {

// One adapter to measure. The maxima are the last usable pixel coordinates, from which Screen
// derives its layout.
struct Setup {
  const char* name;
  pc::AdapterKind kind;
  uint16_t adapter;
  int16_t maxX, maxY;
};

// The position in this table is the benchmark argument, so its length must match the DenseRange
// calls at the end.
constexpr Setup setups[] = {{"vga", pc::AdapterKind::vga, tess::adapterVga, 639, 479},
                            {"ega", pc::AdapterKind::ega, tess::adapterEga, 639, 349},
                            {"cga", pc::AdapterKind::cga, tess::adapterCga, 639, 199},
                            {"hercules", pc::AdapterKind::hercules, tess::adapterHercules, 719, 346}};

// A machine and its editor, set up without the program's own start-up. The editor is built on the
// machine, so it is declared second and destroyed first.
struct Screen {
  std::unique_ptr<pc::Machine> machine;
  std::unique_ptr<tess::Editor> ed;
  explicit Screen(const Setup& s) {
    pc::MachineConfig config;
    config.adapter = s.kind;
    machine = std::make_unique<pc::Machine>(config);
    ed = std::make_unique<tess::Editor>(*machine);
    ed->display.adapter = s.adapter;
    tess::setScreenGeometry(ed->display.geometry, s.adapter);
    tess::ScreenLayout& l = ed->display.layout;
    l.maxX = s.maxX;
    l.maxY = s.maxY;
    // The drawing area ends short of the screen edges: on VGA at x = 631 and y = 461.
    l.drawRight = static_cast<int16_t>(s.maxX - 8);
    l.drawBottom = static_cast<int16_t>(s.maxY - 18);
  }
};

void statusLineText(benchmark::State& state) {
  const Setup& s = setups[state.range(0)];
  Screen screen(s);
  const std::string text(76, 'W');
  const auto y = static_cast<int16_t>(s.maxY - 14);
  for (auto _ : state)
    tess::drawText(*screen.ed, 16, y, text.c_str(), tess::font8x8, tess::TextMode::opaque, tess::Ink::white);
  state.SetLabel(s.name);
}

// The corners come from the layout, so the number of pixels covered differs by adapter and times
// should be compared within one adapter.
void patternBoxOverDrawingArea(benchmark::State& state) {
  const Setup& s = setups[state.range(0)];
  Screen screen(s);
  const tess::ScreenLayout& l = screen.ed->display.layout;
  for (auto _ : state)
    tess::drawBox(*screen.ed, tess::boxPatternFramed, l.drawLeft, l.drawTop, l.drawRight, l.drawBottom, 16,
                  tess::BoxInk{tess::Ink::black});
  state.SetLabel(s.name);
}

// One pass is a save followed by a restore of the same rectangle, so the reported time is the sum
// of both. The buffer lies in the machine's own memory, at segment 2000h.
void saveRestoreDrawingArea(benchmark::State& state) {
  const Setup& s = setups[state.range(0)];
  Screen screen(s);
  const tess::ScreenLayout& l = screen.ed->display.layout;
  const auto w = static_cast<int16_t>(l.drawRight - l.drawLeft);
  const auto h = static_cast<int16_t>(l.drawBottom - l.drawTop);
  const tess::FarPointer buffer{0x2000, 0};
  for (auto _ : state) {
    tess::saveRegion(*screen.ed, l.drawLeft, l.drawTop, w, h, buffer);
    tess::restoreRegion(*screen.ed, l.drawLeft, l.drawTop, w, h, buffer);
  }
  state.SetLabel(s.name);
}

BENCHMARK(statusLineText)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(patternBoxOverDrawingArea)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(saveRestoreDrawingArea)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace
