// Times two commands as whole processes, in turn (A B A B ...), and prints the median
// wall and CPU time of each and the medians of the pairs' ratios A/B, so that
// a drift in the machine's speed touches both sides alike.
//
//   process_pairs [-n RUNS] [-o FILE] [-b FILE] -- COMMAND A ... -- COMMAND B ...
//
// A command's standard output goes to FILE with -o (else /dev/null); -b sends B's
// alone to its FILE (a peer that writes its picture to standard output then writes a
// file, as A does). A command that needs a pipe is given as sh -c '...'.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Timing {
  double wall = 0;
  double cpu = 0;
};

Timing runOnce(const std::vector<char*>& argv, const char* output) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  // What the tools say of their work is not timed output.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
    std::fprintf(stderr, "process_pairs: cannot start %s\n", argv[0]);
    std::exit(2);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const auto end = std::chrono::steady_clock::now();
  posix_spawn_file_actions_destroy(&actions);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "process_pairs: %s failed (status %d)\n", argv[0], status);
    std::exit(1);
  }
  Timing t;
  t.wall = std::chrono::duration<double>(end - start).count();
  t.cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
          static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  return t;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 21;
  std::string output = "/dev/null";
  std::string outputB;
  int i = 1;
  for (; i < argc && std::string(argv[i]) != "--"; ++i) {
    const std::string a = argv[i];
    if (a == "-n" && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else if (a == "-o" && i + 1 < argc) {
      output = argv[++i];
    } else if (a == "-b" && i + 1 < argc) {
      outputB = argv[++i];
    } else {
      std::fprintf(stderr, "usage: process_pairs [-n RUNS] [-o FILE] [-b FILE] -- A ... -- B ...\n");
      return 2;
    }
  }
  std::vector<char*> commands[2];
  int side = -1;
  for (; i < argc; ++i) {
    if (std::string(argv[i]) == "--" && side < 1) {
      ++side;
      continue;
    }
    commands[side].push_back(argv[i]);
  }
  if (commands[0].empty() || commands[1].empty()) {
    std::fprintf(stderr, "usage: process_pairs [-n RUNS] [-o FILE] [-b FILE] -- A ... -- B ...\n");
    return 2;
  }
  if (outputB.empty()) outputB = output;
  const char* outputs[2] = {output.c_str(), outputB.c_str()};
  for (auto& c : commands) c.push_back(nullptr);
  for (int w = 0; w < 2; ++w)
    for (int c = 0; c < 2; ++c) runOnce(commands[c], outputs[c]);
  std::vector<double> wall[2], cpu[2], ratio, cpuRatio;
  for (int r = 0; r < runs; ++r) {
    const Timing a = runOnce(commands[0], outputs[0]);
    const Timing b = runOnce(commands[1], outputs[1]);
    wall[0].push_back(a.wall);
    wall[1].push_back(b.wall);
    cpu[0].push_back(a.cpu);
    cpu[1].push_back(b.cpu);
    ratio.push_back(a.wall / b.wall);
    cpuRatio.push_back(b.cpu > 0 ? a.cpu / b.cpu : 0);
  }
  // wall A, wall B (ms), cpu A, cpu B (ms), the median ratios of the pairs' wall and
  // CPU times
  std::printf("%.2f %.2f %.2f %.2f %.3f %.3f\n", 1e3 * median(wall[0]), 1e3 * median(wall[1]), 1e3 * median(cpu[0]),
              1e3 * median(cpu[1]), median(ratio), median(cpuRatio));
  return 0;
}
