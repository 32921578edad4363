// One main-loop poll of each drawing tool at work on VGA, and one move-view step
// (the whole drawing area redrawn from the page and the indicators). Goal: each
// under 1 ms.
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
#include "tools/move_view.h"
#include "ui/editor.h"

namespace {

// The editor on VGA as start-up leaves it, without the font files and the title.
std::unique_ptr<tess::Editor> startedEditor(pc::Machine& machine) {
  auto ed = std::make_unique<tess::Editor>(machine);
  ed->display.adapter = tess::adapterVga;
  const tess::ScreenSize size = tess::setGraphicsMode(machine, tess::adapterVga);
  tess::resetMouse(*ed);
  tess::allocateWorkMemory(*ed, tess::adapterVga);
  tess::initSharedState(*ed);
  tess::fillPage(*ed, 0xFFFF);
  ed->app.statusLineShown = true;
  tess::fixScreenLayout(*ed, size.maxX, size.maxY);
  tess::showViewport(*ed);
  tess::drawMainScreen(*ed);
  tess::installPen(*ed);
  tess::initMouse(*ed);
  ed->app.running = true;
  return ed;
}

struct Bench {
  pc::Machine machine{pc::MachineConfig{}};
  std::unique_ptr<tess::Editor> ed = startedEditor(machine);

  void pass(int x, int y, uint8_t buttons) {
    machine.mouse().hostMoveTo(x, y);
    machine.mouse().hostButtons(buttons);
    tess::mainLoopPass(*ed);
  }
};

// A held stroke going back and forth between two points: one segment per poll.
void penPoll(benchmark::State& state) {
  Bench b;
  b.ed->tools.lineWidth = static_cast<uint8_t>(state.range(0));
  b.pass(200, 200, pc::mouse::leftButton);
  int i = 0;
  for (auto _ : state) b.pass((i++ & 1) ? 260 : 200, 230, pc::mouse::leftButton);
}
BENCHMARK(penPoll)->Arg(1)->Arg(7)->Unit(benchmark::kMicrosecond);

// The rubber line of a polyline following the cursor: the old line off, the new on.
void lineRubberBandPoll(benchmark::State& state) {
  Bench b;
  tess::chooseDrawingTool(*b.ed, tess::toolLine);
  b.pass(100, 100, 0);
  b.pass(100, 100, pc::mouse::leftButton);
  b.pass(100, 100, 0);
  int i = 0;
  for (auto _ : state) b.pass((i++ & 1) ? 600 : 590, 400, 0);
}
BENCHMARK(lineRubberBandPoll)->Unit(benchmark::kMicrosecond);

// A held spray moving on every poll: one stamp each.
void sprayPoll(benchmark::State& state) {
  Bench b;
  tess::chooseDrawingTool(*b.ed, tess::toolSpray);
  int i = 0;
  for (auto _ : state) b.pass((i++ & 1) ? 301 : 300, 200, pc::mouse::leftButton);
}
BENCHMARK(sprayPoll)->Unit(benchmark::kMicrosecond);

// A drag of the move-view tool by one byte each poll, to and fro.
void moveViewStep(benchmark::State& state) {
  Bench b;
  b.ed->display.viewport.originX = 320;
  b.ed->display.viewport.originY = 300;
  tess::installTool(*b.ed, {tess::moveViewTrack, nullptr}, 26, 4);
  b.pass(300, 200, 0);
  b.pass(300, 200, pc::mouse::leftButton);
  int i = 0;
  for (auto _ : state) b.pass((i++ & 1) ? 300 : 308, 200, pc::mouse::leftButton);
}
BENCHMARK(moveViewStep)->Unit(benchmark::kMicrosecond);

}  // namespace
