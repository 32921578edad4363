// A whole page printed at the top density of each printer: the editor's drivers
// against netpbm's pbmtoepson, pbmtoescp2 and pbmtolj making a stream of the same page
// at the same density, and the virtual printer turning such a stream into its PNG and
// PDF pages. The peer's work (netpbm_ms) is its processor time on the page less the
// same tool's on a 1 x 1 picture (netpbm_wall_ms: the same in wall time). Each
// benchmark reports its time over the peer's work as vs_netpbm and over the tool's
// whole process as vs_netpbm_process. Both sides count their fastest run: on a loaded
// machine the slower runs measure the load. BM_HandshakeFloor is the least the same
// bytes' handshakes can cost, for comparison.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "host/printer/virtual_printer.h"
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

struct RunTime {
  double wall = -1;  // seconds; negative: the run failed
  double cpu = -1;   // the process's user and system time
};

RunTime runTool(const std::vector<std::string>& args, const fs::path& output) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto start = Clock::now();
  pid_t pid;
  const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return {};
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const auto end = Clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  return {std::chrono::duration<double>(end - start).count(),
          seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

struct NetpbmTime {
  double process = 0;   // the whole process on the page, wall time
  double work = 0;      // its processor time less the same tool's on a 1 x 1 picture
  double wallWork = 0;  // the same in wall time
  bool ran = true;      // false: the tool is missing or failed
};

// The fastest of several runs of the tool on the page and on a 1 x 1 picture, taken
// in turns, so that a change of the machine's load meets both alike; its output goes
// where ours goes, nowhere. The work is counted in processor time, which a loaded
// machine's waits for a free processor do not lengthen: the page's work is a few
// tenths of a millisecond to a few milliseconds next to a start-up of one or two.
NetpbmTime netpbmSeconds(const std::vector<std::string>& tool) {
  static std::map<std::vector<std::string>, NetpbmTime> known;
  if (auto it = known.find(tool); it != known.end()) return it->second;
  const fs::path page = pagePbm(), dot = workDir() / "dot.pbm";
  RunTime fastest[2] = {{1e9, 1e9}, {1e9, 1e9}};
  for (int i = 0; i < 41; ++i) {
    int k = 0;
    for (const fs::path* input : {&page, &dot}) {
      std::vector<std::string> args = tool;
      args.push_back(input->string());
      const RunTime t = runTool(args, "/dev/null");
      if (t.wall < 0) return known[tool] = NetpbmTime{0, 0, 0, false};
      fastest[k].wall = std::min(fastest[k].wall, t.wall);
      fastest[k].cpu = std::min(fastest[k].cpu, t.cpu);
      ++k;
    }
  }
  return known[tool] =
             NetpbmTime{fastest[0].wall, fastest[0].cpu - fastest[1].cpu, fastest[0].wall - fastest[1].wall};
}

std::vector<uint8_t> netpbmStream(const std::vector<std::string>& tool) {
  std::vector<std::string> args = tool;
  args.push_back(pagePbm().string());
  const fs::path out = workDir() / "stream.out";
  runTool(args, out);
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

// A machine with the page in the editor's page buffer (a set bit is white), the printer
// on LPT1 and the job that prints the page.
struct PageRig {
  pc::Machine machine;
  tess::Editor ed;
  tess::PrintJob job;
  const Printer& p;

  PageRig(const Printer& printer, std::shared_ptr<pc::PrinterSink> sink)
      : machine([&] {
          pc::MachineConfig config;
          config.lpt[0] = std::move(sink);
          return config;
        }()),
        ed(machine), p(printer) {
    ed.display.work.segment = 0x2000;
    for (int y = 0; y < 1242; ++y)
      for (int c = 0; c < 158; ++c) {
        uint8_t b = 0xFF;
        for (int i = 0; i < 8; ++i)
          if (black(c * 8 + i, y)) b = static_cast<uint8_t>(b & ~(0x80 >> i));
        machine.memory().write8(tess::pageRow(ed.display.work, static_cast<int16_t>(y)).linear() + c, b);
      }
    job.sourceAddress = tess::pageAddress(ed.display.work, 0, 0);
    job.widthPixels = 1264;
    job.rowCount = 1242;
    job.density = p.density;
    job.pins = p.pins < 0 ? int16_t{tess::pins9} : p.pins;
  }

  // The whole job, its last bytes handed to the printer.
  int16_t print() {
    const int16_t result = p.pins < 0 ? tess::printLaserJet(ed, job) : tess::printDotMatrix(ed, job);
    machine.parallel().flush();
    return result;
  }
};

void reportRatio(benchmark::State& state, Clock::duration best, const std::vector<std::string>& tool) {
  const double ours = std::chrono::duration<double>(best).count();
  const NetpbmTime theirs = netpbmSeconds(tool);
  if (!theirs.ran) {
    state.SkipWithError((tool[0] + " is missing or failed (Debian's netpbm)").c_str());
    return;
  }
  state.counters["fastest_ms"] = ours * 1000;
  state.counters["netpbm_ms"] = theirs.work * 1000;
  state.counters["netpbm_wall_ms"] = theirs.wallWork * 1000;
  state.counters["netpbm_process_ms"] = theirs.process * 1000;
  state.counters["vs_netpbm"] = ours / theirs.work;
  state.counters["vs_netpbm_process"] = ours / theirs.process;
}

void BM_DriverWholePage(benchmark::State& state) {
  const Printer& p = printers[state.range(0)];
  state.SetLabel(p.name);
  auto printer = std::make_shared<CountingPrinter>();
  PageRig rig(p, printer);
  Clock::duration best = Clock::duration::max();
  for (auto _ : state) {
    const auto start = Clock::now();
    const int16_t result = rig.print();
    best = std::min(best, Clock::now() - start);
    benchmark::DoNotOptimize(result);
  }
  state.counters["bytes"] = static_cast<double>(printer->bytes / state.iterations());
  reportRatio(state, best, p.tool);
}
BENCHMARK(BM_DriverWholePage)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The least a page's handshakes can cost: per byte the same four register accesses
// (status read, data write, strobe on and off), each a volatile access that the compiler
// must make, and the byte with its time collected in a block, but no clock, no port
// decoding, no readiness kept and no printer behind. The bytes are the page's as the
// driver sends them.
struct BarePort {
  volatile uint8_t status = 0xDF;
  volatile uint8_t data = 0;
  volatile uint8_t control = 0x0C;
  std::size_t pending = 0;
  std::array<uint8_t, 4096> bytes{};
  std::array<uint64_t, 4096> timesUs{};
};

std::vector<uint8_t> driverStream(const Printer& p) {
  struct Recorder : pc::PrinterSink {
    std::vector<uint8_t> bytes;
    Status status() const override { return Status::ready; }
    std::size_t readyBytes() const override { return SIZE_MAX; }
    void write(uint8_t b, uint64_t) override { bytes.push_back(b); }
  };
  auto printer = std::make_shared<Recorder>();
  PageRig(p, printer).print();
  return printer->bytes;
}

void BM_HandshakeFloor(benchmark::State& state) {
  const Printer& p = printers[state.range(0)];
  state.SetLabel(p.name);
  const std::vector<uint8_t> stream = driverStream(p);
  auto port = std::make_unique<BarePort>();
  Clock::duration best = Clock::duration::max();
  for (auto _ : state) {
    const auto start = Clock::now();
    uint64_t nowUs = 0;
    for (uint8_t b : stream) {
      if ((port->status & 0x98) != 0x98) break;
      port->data = b;
      port->control = 0x0D;
      port->bytes[port->pending] = port->data;
      port->timesUs[port->pending] = nowUs;
      port->pending = (port->pending + 1) % port->bytes.size();
      port->control = 0x0C;
      nowUs += 80;
    }
    best = std::min(best, Clock::now() - start);
    benchmark::DoNotOptimize(port->bytes.data());
  }
  state.counters["bytes"] = static_cast<double>(stream.size());
  state.counters["ns_per_byte"] =
      std::chrono::duration<double, std::nano>(best).count() / static_cast<double>(stream.size());
  reportRatio(state, best, p.tool);
}
BENCHMARK(BM_HandshakeFloor)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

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
    if (!printer.finish()) state.SkipWithError("the virtual printer failed");
    best = std::min(best, Clock::now() - start);
  }
  reportRatio(state, best, p.tool);
}
BENCHMARK(BM_VirtualPrinterPage)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
