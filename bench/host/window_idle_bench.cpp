// The window's cost to a program that polls the mouse. Needs an X server; run as
//   sh tests/scripts/with_xvfb.sh build/<dir>/bench/bench_host
// idleWindow: a program doing nothing but reading the mouse for 10 s of wall time;
// the counter cpuPercent is the process's CPU time over that time (goal: under 1 %
// of one core). busyPoll: the time of one poll while the screen changes on every
// poll, so the window never sleeps (goal: well under 1 ms). movingPointer: xdotool
// moves the pointer over the window without a pause for 10 s; cpuPercent (goal: at
// most 15 % of one core) and residentMB (goal: at most 40) beside idleWindow's figure,
// and cursorLagMs, the longest time from the pointer reaching a place to the program's
// cursor being there (the window presents it at its next frame, 16 ms at the most).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/options.h"
#include "host/window.h"
#include "pc/machine.h"
#include "pc/mouse.h"

extern char** environ;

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

double residentMb() {
  std::ifstream status("/proc/self/status");
  std::string key;
  double kb = 0;
  while (status >> key) {
    if (key == "VmRSS:") {
      status >> kb;
      break;
    }
  }
  return kb / 1024;
}

// xdotool moving the pointer round a circle inside the window, a step every 4 ms,
// until it is stopped.
class PointerMover {
 public:
  PointerMover(int centreX, int centreY, int radius) {
    std::vector<std::string> args = {"xdotool"};
    for (int i = 0; i < 5000; ++i) {
      const double a = i * 0.05;
      args.insert(args.end(), {"mousemove", std::to_string(centreX + static_cast<int>(radius * std::cos(a))),
                               std::to_string(centreY + static_cast<int>(radius * std::sin(a))), "sleep", "0.004"});
    }
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawnp(&pid_, "xdotool", nullptr, nullptr, argv.data(), environ) != 0) pid_ = 0;
  }
  ~PointerMover() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  bool running() const { return pid_ > 0; }

 private:
  pid_t pid_ = 0;
};

void movingPointer(benchmark::State& state) {
  auto w = openWindow(state);
  if (!w) return;
  w->pollFor(0.5);
  // The window this benchmark opened last.
  SDL_Window* sdl = nullptr;
  for (Uint32 id = 1; id < 64; ++id)
    if (SDL_Window* found = SDL_GetWindowFromID(id)) sdl = found;
  int wx = 0, wy = 0;
  if (sdl) SDL_GetWindowPosition(sdl, &wx, &wy);
  const double seconds = static_cast<double>(state.range(0));
  double cpu = 0, wall = 0, lagMs = 0;
  int caughtUp = 0;
  for (auto _ : state) {
    PointerMover mover(wx + 320, wy + 240, 150);
    if (!mover.running()) {
      state.SkipWithError("needs xdotool");
      return;
    }
    w->pollFor(0.3);
    const double cpu0 = cpuSeconds();
    const auto wall0 = std::chrono::steady_clock::now();
    w->pollFor(seconds);
    wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    cpu = cpuSeconds() - cpu0;
    // How long the cursor takes to reach where the pointer is: the pointer is asked
    // for on every poll here, which costs time of its own, so apart from the above.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    int wantX = -1, wantY = -1;
    auto since = std::chrono::steady_clock::now();
    bool waiting = false;
    while (std::chrono::steady_clock::now() < until) {
      readMouse(w->machine);
      int gx = 0, gy = 0;
      SDL_GetGlobalMouseState(&gx, &gy);
      const int x = gx - wx, y = gy - wy;
      const auto now = std::chrono::steady_clock::now();
      if (x != wantX || y != wantY) {
        if (!waiting) since = now;
        wantX = x;
        wantY = y;
        waiting = true;
      }
      if (waiting && w->machine.mouse().x() == wantX && w->machine.mouse().y() == wantY) {
        lagMs = std::max(lagMs, std::chrono::duration<double, std::milli>(now - since).count());
        waiting = false;
        ++caughtUp;
      }
    }
  }
  state.counters["cpuPercent"] = wall > 0 ? 100.0 * cpu / wall : 0;
  state.counters["residentMB"] = residentMb();
  state.counters["cursorLagMs"] = lagMs;
  state.counters["cursorMoves"] = caughtUp;
}
BENCHMARK(movingPointer)->ArgName("seconds")->Arg(10)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
