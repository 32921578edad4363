// Whole-process start-up of the programs beside /bin/true, timed as pairs in turn
// (A B A B ...) so that a drift of the machine's speed falls on both sides. Each
// benchmark reports the medians and the median of the pair ratios:
//   version   `tessaron --version`; goal: within 1.5 x /bin/true + 1 ms (goal_ms)
//   headless  a headless run past the title screen to its end, no scan, no print;
//             goal: within 3 ms
//   banner    `tessaron-banner --headless`
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Seconds from spawning the command to reaping it, its output thrown away.
double runSeconds(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto start = Clock::now();
  pid_t pid;
  const bool spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
  int status = 0;
  if (spawned) waitpid(pid, &status, 0);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  posix_spawn_file_actions_destroy(&actions);
  return spawned && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// The mouse moves twice so that the title screen gives way to the editor.
fs::path titleScript() {
  const fs::path file = fs::temp_directory_path() / ("tessaron-start-" + std::to_string(getpid()) + ".txt");
  if (!fs::exists(file)) std::ofstream(file) << "move 320 200\nmove 322 200\nwait 2\n";
  return file;
}

void pairs(benchmark::State& state, const std::vector<std::string>& ours) {
  const std::vector<std::string> peer = {"/bin/true"};
  std::vector<double> a, b, ratio;
  for (auto _ : state) {
    const double x = runSeconds(ours);
    const double y = runSeconds(peer);
    if (x < 0 || y <= 0) {
      state.SkipWithError("a command failed");
      return;
    }
    a.push_back(x);
    b.push_back(y);
    ratio.push_back(x / y);
  }
  state.counters["ms"] = median(a) * 1000;
  state.counters["true_ms"] = median(b) * 1000;
  state.counters["vs_true"] = median(ratio);
  state.counters["goal_ms"] = (1.5 * median(b) + 0.001) * 1000;
}

void BM_Version(benchmark::State& state) { pairs(state, {TESSARON_EDITOR, "--version"}); }
BENCHMARK(BM_Version)->Iterations(40)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HeadlessPastTitle(benchmark::State& state) {
  pairs(state, {TESSARON_EDITOR, "--headless", "--script", titleScript().string()});
}
BENCHMARK(BM_HeadlessPastTitle)->Iterations(40)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BannerHeadless(benchmark::State& state) { pairs(state, {TESSARON_BANNER, "--headless"}); }
BENCHMARK(BM_BannerHeadless)->Iterations(40)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
