// A whole page printed at the top density of each printer: the editor's drivers
// against netpbm's pbmtoepson, pbmtoescp2 and pbmtolj making a stream of the same page (their
// whole-process time less the start-up time of the same tool on a 1 x 1 picture), and
// the virtual printer turning such a stream into its PNG and PDF pages. Each
// benchmark reports its time over the netpbm tool's as vs_netpbm (and over the tool's
// whole process as vs_netpbm_process, since pbmtolj's work is close to its start-up).
// Both sides count their fastest run: on a loaded machine the slower runs measure the
// load, and the page less the start-up is a small difference of two noisy times.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "host/virtual_printer.h"
#include "print/dot_matrix.h"
#include "print/laserjet.h"
#include "ui/editor.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Takes every byte, in blocks as the real printers do.
struct CountingPrinter : pc::PrinterSink {
  std::size_t bytes = 0;
  Status status() const override { return Status::ready; }
  std::size_t readyBytes() const override { return SIZE_MAX; }
  void write(uint8_t, uint64_t) override { ++bytes; }
  std::size_t writeBlock(const uint8_t*, const uint64_t*, std::size_t count) override {
    bytes += count;
    return count;
  }
};

fs::path workDir() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("tessaron-print-bench-" + std::to_string(getpid()));
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

// The page: text-like noise in bands, as a scanned letter.
bool black(int x, int y) { return ((y / 24) % 2 == 0) && ((x * 7 + y * 13) % 11 < 4); }

fs::path pagePbm() {
  const fs::path file = workDir() / "page.pbm";
  if (fs::exists(file)) return file;
  std::ofstream out(file, std::ios::binary);
  out << "P4\n1264 1242\n";
  for (int y = 0; y < 1242; ++y)
    for (int c = 0; c < 158; ++c) {
      uint8_t b = 0;
      for (int i = 0; i < 8; ++i)
        if (black(c * 8 + i, y)) b = static_cast<uint8_t>(b | (0x80 >> i));
      out.put(static_cast<char>(b));
    }
  std::ofstream(workDir() / "dot.pbm", std::ios::binary) << "P4\n1 1\n" << '\0';
  return file;
}

double runSeconds(const std::vector<std::string>& args, const fs::path& output) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto start = Clock::now();
  pid_t pid;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  posix_spawn_file_actions_destroy(&actions);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

struct NetpbmTime {
  double process = 0;  // the whole process on the page
  double work = 0;     // less the same tool on a 1 x 1 picture
};

// The fastest of several runs of the tool on the page and on a 1 x 1 picture.
NetpbmTime netpbmSeconds(const std::vector<std::string>& tool) {
  static std::map<std::vector<std::string>, NetpbmTime> known;
  if (auto it = known.find(tool); it != known.end()) return it->second;
  auto fastest = [&](const fs::path& input) {
    double best = 1e9;
    for (int i = 0; i < 15; ++i) {
      std::vector<std::string> args = tool;
      args.push_back(input.string());
      const double t = runSeconds(args, workDir() / "netpbm.out");
      if (t >= 0) best = std::min(best, t);
    }
    return best;
  };
  const fs::path page = pagePbm();
  const double floor = fastest(workDir() / "dot.pbm");
  const double total = fastest(page);
  return known[tool] = NetpbmTime{total, std::max(total - floor, 1e-6)};
}

std::vector<uint8_t> netpbmStream(const std::vector<std::string>& tool) {
  std::vector<std::string> args = tool;
  args.push_back(pagePbm().string());
  const fs::path out = workDir() / "stream.out";
  runSeconds(args, out);
  std::ifstream in(out, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct Printer {
  const char* name;
  int16_t pins;  // -1: LaserJet
  int16_t density;
  std::vector<std::string> tool;
};

const Printer printers[] = {
    {"epson9_240dpi", tess::pins9, 10, {"pbmtoepson", "-protocol=escp9", "-dpi=240"}},
    {"epson24_360dpi", tess::pins24, 8, {"pbmtoescp2", "-compress=0", "-resolution=360"}},
    {"laserjet_300dpi", -1, 5, {"pbmtolj", "-resolution=300"}},
};

void reportRatio(benchmark::State& state, Clock::duration best, const std::vector<std::string>& tool) {
  const double ours = std::chrono::duration<double>(best).count();
  const NetpbmTime theirs = netpbmSeconds(tool);
  state.counters["fastest_ms"] = ours * 1000;
  state.counters["netpbm_ms"] = theirs.work * 1000;
  state.counters["netpbm_process_ms"] = theirs.process * 1000;
  state.counters["vs_netpbm"] = ours / theirs.work;
  state.counters["vs_netpbm_process"] = ours / theirs.process;
}

void BM_DriverWholePage(benchmark::State& state) {
  const Printer& p = printers[state.range(0)];
  state.SetLabel(p.name);
  auto printer = std::make_shared<CountingPrinter>();
  pc::MachineConfig config;
  config.lpt[0] = printer;
  pc::Machine machine(config);
  tess::Editor ed(machine);
  ed.display.work.segment = 0x2000;
  for (int y = 0; y < 1242; ++y)
    for (int c = 0; c < 158; ++c) {
      uint8_t b = 0xFF;
      for (int i = 0; i < 8; ++i)
        if (black(c * 8 + i, y)) b = static_cast<uint8_t>(b & ~(0x80 >> i));
      machine.memory().write8(tess::pageRow(ed.display.work, static_cast<int16_t>(y)).linear() + c, b);
    }
  tess::PrintJob job;
  job.sourceAddress = tess::pageAddress(ed.display.work, 0, 0);
  job.widthPixels = 1264;
  job.rowCount = 1242;
  job.density = p.density;
  job.pins = p.pins < 0 ? int16_t{tess::pins9} : p.pins;
  Clock::duration best = Clock::duration::max();
  for (auto _ : state) {
    const auto start = Clock::now();
    const int16_t result = p.pins < 0 ? tess::printLaserJet(ed, job) : tess::printDotMatrix(ed, job);
    best = std::min(best, Clock::now() - start);
    benchmark::DoNotOptimize(result);
  }
  state.counters["bytes"] = static_cast<double>(printer->bytes / state.iterations());
  reportRatio(state, best, p.tool);
}
BENCHMARK(BM_DriverWholePage)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_VirtualPrinterPage(benchmark::State& state) {
  const Printer& p = printers[state.range(0)];
  state.SetLabel(p.name);
  const std::vector<uint8_t> stream = netpbmStream(p.tool);
  const fs::path out = workDir() / "virtual";
  Clock::duration best = Clock::duration::max();
  for (auto _ : state) {
    fs::remove_all(out);
    const auto start = Clock::now();
    host::VirtualPrinter printer(out, *host::vprint::paperNamed("letter"));
    uint64_t t = 0;
    for (uint8_t b : stream) printer.write(b, t++);
    printer.finish();
    best = std::min(best, Clock::now() - start);
  }
  reportRatio(state, best, p.tool);
}
BENCHMARK(BM_VirtualPrinterPage)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
