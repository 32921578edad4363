// A whole page printed at the top density of each printer: the editor's drivers
// against netpbm's pbmtoepson, pbmtoescp2 and pbmtolj making a stream of the same page
// at the same density, and the virtual printer turning such a stream into its PNG and
// PDF pages. The peer's work is its whole-process time less the same tool's on a 1 x 1
// picture: netpbm_ms from 16 copies of the page in one picture, over 16, and
// netpbm_one_page_ms from the page alone, which on a loaded machine is a small
// difference of two noisy times. Each benchmark reports its time over the peer's work
// as vs_netpbm (vs_netpbm_one_page) and over the tool's whole process as
// vs_netpbm_process. Both sides count their fastest run: on a loaded machine the
// slower runs measure the load.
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
#include "pc/parallel.h"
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

// Removed when the program ends.
struct WorkDir {
  fs::path path = fs::temp_directory_path() / ("tessaron-print-bench-" + std::to_string(getpid()));
  WorkDir() { fs::create_directories(path); }
  ~WorkDir() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
};

const fs::path& workDir() {
  static const WorkDir dir;
  return dir.path;
}

// The page: text-like noise in bands, as a scanned letter.
bool black(int x, int y) { return ((y / 24) % 2 == 0) && ((x * 7 + y * 13) % 11 < 4); }

// The page's rows, `copies` times over in one picture.
void writePbm(const fs::path& file, int copies) {
  std::ofstream out(file, std::ios::binary);
  out << "P4\n1264 " << 1242 * copies << "\n";
  std::string page;
  for (int y = 0; y < 1242; ++y)
    for (int c = 0; c < 158; ++c) {
      uint8_t b = 0;
      for (int i = 0; i < 8; ++i)
        if (black(c * 8 + i, y)) b = static_cast<uint8_t>(b | (0x80 >> i));
      page.push_back(static_cast<char>(b));
    }
  for (int k = 0; k < copies; ++k) out << page;
}

// The peers' work on one page is a few tenths of a millisecond next to a start-up of
// one or two: a run on this many pages in one picture tells it apart from the noise.
constexpr int stackedPages = 16;

fs::path pagePbm() {
  const fs::path file = workDir() / "page.pbm";
  if (fs::exists(file)) return file;
  writePbm(file, 1);
  writePbm(workDir() / "pages.pbm", stackedPages);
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
  const auto end = Clock::now();
  posix_spawn_file_actions_destroy(&actions);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::chrono::duration<double>(end - start).count();
}

struct NetpbmTime {
  double process = 0;  // the whole process on the page
  double work = 0;     // less the same tool on a 1 x 1 picture
  double perPage = 0;  // the same from the stacked pages, over their number
  bool ran = true;     // false: the tool is missing or failed
};

// The fastest of several runs of the tool on the page, on the stacked pages and on a
// 1 x 1 picture, taken in turns, so that a change of the machine's load meets all
// alike.
NetpbmTime netpbmSeconds(const std::vector<std::string>& tool) {
  static std::map<std::vector<std::string>, NetpbmTime> known;
  if (auto it = known.find(tool); it != known.end()) return it->second;
  const fs::path page = pagePbm(), pages = workDir() / "pages.pbm", dot = workDir() / "dot.pbm";
  double fastest[3] = {1e9, 1e9, 1e9};
  for (int i = 0; i < 41; ++i) {
    int k = 0;
    for (const fs::path* input : {&page, &pages, &dot}) {
      std::vector<std::string> args = tool;
      args.push_back(input->string());
      const double t = runSeconds(args, workDir() / "netpbm.out");
      if (t < 0) return known[tool] = NetpbmTime{0, 0, 0, false};
      fastest[k] = std::min(fastest[k], t);
      ++k;
    }
  }
  const double floor = fastest[2];
  return known[tool] = NetpbmTime{fastest[0], fastest[0] - floor, (fastest[1] - floor) / stackedPages};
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
  if (!theirs.ran) {
    state.SkipWithError((tool[0] + " is missing or failed (Debian's netpbm)").c_str());
    return;
  }
  state.counters["fastest_ms"] = ours * 1000;
  state.counters["netpbm_ms"] = theirs.perPage * 1000;
  state.counters["netpbm_one_page_ms"] = theirs.work * 1000;
  state.counters["netpbm_process_ms"] = theirs.process * 1000;
  state.counters["vs_netpbm"] = ours / theirs.perPage;
  state.counters["vs_netpbm_one_page"] = ours / theirs.work;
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
    machine.parallel().flush();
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
