// The window's cost to a program that polls the mouse. Needs an X server; run as
//   sh tests/scripts/with_xvfb.sh build/<dir>/bench/bench_host
// idleWindow: a program doing nothing but reading the mouse for 10 s of wall time;
// the counter cpuPercent is the process's CPU time over that time (goal: under 1 %
// of one core). busyPoll: the time of one poll while the screen changes on every
// poll, so the window never sleeps (goal: well under 1 ms). movingPointer: xdotool
// moves the pointer over the window without a pause for 10 s; cpuPercent (goal: at
// most 15 % of one core), then idleCpuPercent of the same window at rest (goal: 0.5 %)
// and residentMB (goal: at most 40); then the pointer jumps 20 times and cursorLagMs
// is the longest time until what the window shows has the cursor under the pointer
// (goal: the next frame, frameMs, give or take lookMs, the time one look at the picture
// takes).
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

#include "host/run/options.h"
#include "host/window/window.h"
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
    sys::Result<std::unique_ptr<host::Window>> opened = host::Window::open(o, "tessaron benchmark");
    if (!opened) throw std::runtime_error(opened.error());
    window = std::move(*opened);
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

// Runs xdotool once with these arguments and waits for it: false when it cannot run.
bool xdotool(const std::vector<std::string>& args) {
  std::vector<std::string> all = {"xdotool"};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The top-left corner of the dark pixels of what the window shows: on the white page
// of this benchmark, the cursor's.
bool darkCorner(const host::Window::Capture& c, int& x, int& y) {
  x = c.width;
  y = c.height;
  for (int row = 0; row < c.height; ++row)
    for (int col = 0; col < c.width; ++col) {
      if ((c.pixels[static_cast<size_t>(row) * c.width + col] & 0xFFFFFF) == 0xFFFFFF) continue;
      x = std::min(x, col);
      y = std::min(y, row);
    }
  return x < c.width;
}

// How long after the pointer jumps the window's picture shows the cursor under it, in
// ms, or a negative number when it does not within half a second. The window shows
// the page at scale 1, so a window pixel is a screen pixel.
double frameLagMs(WindowedMachine& w, int wx, int wy, int x, int y, int cornerX, int cornerY) {
  if (!xdotool({"mousemove", "--sync", std::to_string(wx + x), std::to_string(wy + y)})) return -1;
  const auto start = std::chrono::steady_clock::now();
  const auto until = start + std::chrono::milliseconds(500);
  while (std::chrono::steady_clock::now() < until) {
    readMouse(w.machine);
    const host::Window::Capture c = w.window->capture();
    int cx = 0, cy = 0;
    if (c.width == 640 && c.height == 480 && darkCorner(c, cx, cy) && cx - cornerX == x && cy - cornerY == y)
      return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  return -1;
}

// Goals: 15 % of a core while the pointer moves, 0.5 % idle, 40 MB resident, and the
// cursor under the pointer in the next frame (a frame is 16.7 ms at 60 a second).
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
  double cpu = 0, wall = 0, idleCpu = 0, idleWall = 0, worstLag = 0;
  std::vector<double> lags, lookMs;
  // A look at the picture takes time of its own, by which the lag is coarser.
  for (int i = 0; i < 20; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(w->window->capture());
    lookMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(lookMs.begin(), lookMs.end());
  for (auto _ : state) {
    {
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
    }
    // The same window once the pointer stopped, after its rest began.
    w->pollFor(1.5);
    const double idle0 = cpuSeconds();
    const auto idleWall0 = std::chrono::steady_clock::now();
    w->pollFor(seconds / 2);
    idleWall = std::chrono::duration<double>(std::chrono::steady_clock::now() - idleWall0).count();
    idleCpu = cpuSeconds() - idle0;
    // Where the cursor's dark corner lies from the driver's position, read at rest.
    if (!xdotool({"mousemove", "--sync", std::to_string(wx + 100), std::to_string(wy + 100)})) {
      state.SkipWithError("needs xdotool");
      return;
    }
    w->pollFor(0.2);
    int cornerX = 0, cornerY = 0;
    if (!darkCorner(w->window->capture(), cornerX, cornerY)) {
      state.SkipWithError("no cursor in the window's picture");
      return;
    }
    cornerX -= w->machine.mouse().x();
    cornerY -= w->machine.mouse().y();
    // Jumps across the page, each after a rest of its own and after a quick move.
    for (int i = 0; i < 20; ++i) {
      w->pollFor(i % 2 ? 0.02 : 1.2);
      const double lag = frameLagMs(*w, wx, wy, 60 + (i * 97) % 500, 60 + (i * 61) % 340, cornerX, cornerY);
      if (lag < 0) {
        state.SkipWithError("the window never showed the cursor under the pointer");
        return;
      }
      lags.push_back(lag);
      worstLag = std::max(worstLag, lag);
    }
  }
  std::sort(lags.begin(), lags.end());
  state.counters["cpuPercent"] = wall > 0 ? 100.0 * cpu / wall : 0;
  state.counters["idleCpuPercent"] = idleWall > 0 ? 100.0 * idleCpu / idleWall : 0;
  state.counters["residentMB"] = residentMb();
  state.counters["cursorLagMs"] = worstLag;
  state.counters["cursorLagMedianMs"] = lags.empty() ? 0 : lags[lags.size() / 2];
  state.counters["lookMs"] = lookMs.empty() ? 0 : lookMs[lookMs.size() / 2];
  state.counters["frameMs"] = 1000.0 / 60;
}
BENCHMARK(movingPointer)->ArgName("seconds")->Arg(10)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
