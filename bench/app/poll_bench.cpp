// One pass of the main loop with nothing happening: no key, no button, the cursor
// resting in the drawing area with the pen. Goal: well under 1 ms.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/main_loop.h"
#include "app/main_screen.h"
#include "app/startup.h"
#include "bench/support/world.h"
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

// The editor as start-up leaves it, without the font files and the title. Its host is
// somebody who never touches anything, so that the loop may poll without bound.
struct Started {
  bench::IdleHost host;
  bench::World world;
  tess::Editor& ed = world.ed();

  explicit Started(const Setup& s) : world(config(s), &host) {
    world.startScreen(s.adapter, true);
    tess::fillPage(ed, 0xFFFF);
    tess::showViewport(ed);
    tess::drawMainScreen(ed);
    ed.app.tool = {tess::penTrack, tess::emptyLeave};
    tess::initMouse(ed);
    ed.app.running = true;
  }
  static pc::MachineConfig config(const Setup& s) {
    pc::MachineConfig c;
    c.adapter = s.kind;
    return c;
  }
};

void idlePass(benchmark::State& state) {
  const Setup& s = setups[state.range(0)];
  Started started(s);
  tess::Editor& ed = started.ed;
  started.world.machine().mouse().hostMoveTo(300, 150);
  tess::mainLoopPass(ed);  // the pen's cursor shape is set once
  for (auto _ : state) tess::mainLoopPass(ed);
  state.SetLabel(s.adapter == tess::adapterVga   ? "vga"
                 : s.adapter == tess::adapterEga ? "ega"
                 : s.adapter == tess::adapterCga ? "cga"
                                                 : "hercules");
}
BENCHMARK(idlePass)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// The move-view tool redraws the whole drawing area from the page on every poll of a
// drag; this is that redraw alone.
void showViewportPass(benchmark::State& state) {
  Started started(setups[state.range(0)]);
  for (auto _ : state) tess::showViewport(started.ed);
}
BENCHMARK(showViewportPass)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace
