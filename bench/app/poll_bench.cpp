// One pass of the main loop with nothing happening: no key, no button, the cursor
// resting in the drawing area with the pen. Goal: well under 1 ms.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/main_loop.h"
#include "app/main_screen.h"
#include "app/startup.h"
#include "display/adapter.h"
#include "display/input.h"
#include "display/page.h"
#include "display/viewport.h"
#include "pc/mouse.h"
#include "tools/drawing_settings.h"
#include "tools/pen.h"
#include "ui/editor.h"

namespace {

struct Setup {
  pc::AdapterKind kind;
  uint16_t adapter;
};

constexpr Setup setups[] = {{pc::AdapterKind::vga, tess::adapterVga},
                            {pc::AdapterKind::ega, tess::adapterEga},
                            {pc::AdapterKind::cga, tess::adapterCga},
                            {pc::AdapterKind::hercules, tess::adapterHercules}};

// The editor as start-up leaves it, without the font files and the title.
std::unique_ptr<tess::Editor> startedEditor(pc::Machine& machine, uint16_t adapter) {
  auto ed = std::make_unique<tess::Editor>(machine);
  ed->display.adapter = adapter;
  const tess::ScreenSize size = tess::setGraphicsMode(machine, adapter);
  tess::resetMouse(*ed);
  tess::allocateWorkMemory(*ed, adapter);
  tess::initSharedState(*ed);
  tess::fillPage(*ed, 0xFFFF);
  ed->app.statusLineShown = 1;
  tess::fixScreenLayout(*ed, size.maxX, size.maxY);
  tess::showViewport(*ed);
  tess::drawMainScreen(*ed);
  ed->app.tool = {tess::penTrack, tess::emptyLeave};
  tess::initMouse(*ed);
  ed->app.running = 1;
  return ed;
}

void idlePass(benchmark::State& state) {
  const Setup& s = setups[state.range(0)];
  pc::MachineConfig config;
  config.adapter = s.kind;
  pc::Machine machine(config);
  auto ed = startedEditor(machine, s.adapter);
  machine.mouse().hostMoveTo(300, 150);
  tess::mainLoopPass(*ed);  // the pen's cursor shape is set once
  for (auto _ : state) tess::mainLoopPass(*ed);
  state.SetLabel(s.adapter == tess::adapterVga        ? "vga"
                 : s.adapter == tess::adapterEga      ? "ega"
                 : s.adapter == tess::adapterCga      ? "cga"
                                                      : "hercules");
}
BENCHMARK(idlePass)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// The move-view tool redraws the whole drawing area from the page on every poll of a
// drag; this is that redraw alone.
void showViewportPass(benchmark::State& state) {
  const Setup& s = setups[state.range(0)];
  pc::MachineConfig config;
  config.adapter = s.kind;
  pc::Machine machine(config);
  auto ed = startedEditor(machine, s.adapter);
  for (auto _ : state) tess::showViewport(*ed);
}
BENCHMARK(showViewportPass)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace
