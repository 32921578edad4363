// The window's cost to a program that polls the mouse. Needs an X server; run as
//   sh tests/scripts/with_xvfb.sh build/<dir>/bench/bench_host
// idleWindow: a program doing nothing but reading the mouse for 10 s of wall time;
// the counter cpuPercent is the process's CPU time over that time (goal: under 1 %
// of one core). busyPoll: the time of one poll while the screen changes on every
// poll, so the window never sleeps (goal: well under 1 ms).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "host/options.h"
#include "host/window.h"
#include "pc/machine.h"

namespace {

class WindowHost : public pc::HostLink {
 public:
  void mousePolled(pc::Machine& m) override {
    ++polls;
    if (window) window->poll(m, true);
  }
  host::Window* window = nullptr;
  uint64_t polls = 0;
};

double cpuSeconds() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(ru.ru_utime) + seconds(ru.ru_stime);
}

void readMouse(pc::Machine& m) {
  pc::Registers r;
  r.ax = 0x0003;
  m.interrupt(0x33, r);
}

// A VGA machine showing a white page with the mouse cursor, in a window at scale 1.
struct WindowedMachine {
  WindowedMachine() : machine(config(), &link) {
    pc::Registers r;
    r.ax = 0x0012;
    machine.interrupt(0x10, r);
    machine.memory().fill(0xA0000, 0xFF, 80 * 480);
    r = {};
    machine.interrupt(0x33, r);
    r.ax = 0x0001;
    machine.interrupt(0x33, r);
    host::Options o;
    o.scale = 1;
    window = std::make_unique<host::Window>(o, "tessaron benchmark");
    link.window = window.get();
  }
  static pc::MachineConfig config() {
    pc::MachineConfig c;
    c.clockMode = pc::Clock::Mode::wallClock;
    return c;
  }
  void pollFor(double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) readMouse(machine);
  }

  WindowHost link;
  pc::Machine machine;
  std::unique_ptr<host::Window> window;
};

std::unique_ptr<WindowedMachine> openWindow(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("needs an X server (run under xvfb-run)");
    return nullptr;
  }
  try {
    return std::make_unique<WindowedMachine>();
  } catch (const std::runtime_error& e) {
    state.SkipWithError(e.what());
    return nullptr;
  }
}

void idleWindow(benchmark::State& state) {
  auto w = openWindow(state);
  if (!w) return;
  w->pollFor(0.5);  // the window is up and the first picture shown
  const double seconds = static_cast<double>(state.range(0));
  double cpu = 0, wall = 0;
  uint64_t polls = 0;
  for (auto _ : state) {
    const double cpu0 = cpuSeconds();
    const uint64_t polls0 = w->link.polls;
    const auto wall0 = std::chrono::steady_clock::now();
    w->pollFor(seconds);
    wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    cpu = cpuSeconds() - cpu0;
    polls = w->link.polls - polls0;
  }
  state.counters["cpuPercent"] = wall > 0 ? 100.0 * cpu / wall : 0;
  state.counters["pollsPerSecond"] = wall > 0 ? static_cast<double>(polls) / wall : 0;
}
BENCHMARK(idleWindow)->ArgName("seconds")->Arg(10)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

void busyPoll(benchmark::State& state) {
  auto w = openWindow(state);
  if (!w) return;
  w->pollFor(0.5);
  uint8_t value = 0;
  for (auto _ : state) {
    w->machine.memory().write8(0xA0000 + 80 * 240 + 40, ++value);
    readMouse(w->machine);
  }
}
BENCHMARK(busyPoll)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
