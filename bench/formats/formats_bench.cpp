// Saving and loading the whole 1264 x 1242 page, side by side with peers on the same
// picture: libtiff in-process for TIFF, and the netpbm and libtiff tools as whole
// processes less the cost of starting a process. Goals: TIFF save and load at most
// libtiff's in-process time; every writer under 2 ms a page.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <tiffio.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/world.h"
#include "files/image_files.h"
#include "files/safe_save.h"
#include "formats/byte_io.h"
#include "formats/cut/cut_writer.h"
#include "formats/detail/cut_line.h"
#include "formats/detail/pcx_line.h"
#include "formats/img/img_writer.h"
#include "formats/msp/msp_writer.h"
#include "formats/ocr/ocr_writer.h"
#include "formats/pcx/pcx_writer.h"
#include "formats/tiff/tiff_reader.h"
#include "formats/tiff/tiff_writer.h"
#include "pc/dos_stream.h"
#include "pc/machine.h"
#include "ui/editor.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int pageWidth = 1264, pageRows = 1242, rowBytes = 158;

enum PageKind { white, text, noise };
const char* const pageNames[] = {"white", "text", "noise"};

// The page as rows of 158 bytes (a set bit white). Text: lines of 28 rows with
// strokes of 2 to 5 pixels between gaps of 4 to 27, 12 white rows between lines.
std::vector<uint8_t> makePage(PageKind kind) {
  std::vector<uint8_t> p(static_cast<size_t>(rowBytes) * pageRows, 0xFF);
  uint32_t seed = 77;
  auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  for (int y = 0; y < pageRows; ++y) {
    uint8_t* row = p.data() + static_cast<size_t>(y) * rowBytes;
    if (kind == noise) {
      for (int c = 0; c < rowBytes; ++c) row[c] = static_cast<uint8_t>(next());
    } else if (kind == text && y % 40 < 28) {
      for (uint32_t x = 80 + next() % 24; x < 1180;) {
        const uint32_t stroke = 2 + next() % 4;
        for (uint32_t i = x; i < x + stroke; ++i)
          row[i / 8] = static_cast<uint8_t>(row[i / 8] & ~(0x80 >> (i % 8)));
        x += stroke + 4 + next() % 24;
      }
    }
  }
  return p;
}

// An editor whose page holds the picture, with C: in a fresh folder.
struct PageOnDisk {
  bench::TempFolder folder{"bench-files"};
  bench::World world{bench::driveC(folder)};
  pc::Machine* machine = &world.machine();
  tess::Editor* ed = &world.ed();

  explicit PageOnDisk(PageKind kind) {
    ed->display.adapter = tess::adapterVga;
    ed->display.work.segment = 0x2000;
    ed->display.work.reducedImage = 0x5000;
    const std::vector<uint8_t> p = makePage(kind);
    for (int y = 0; y < pageRows; ++y)
      machine->memory().writeBlock(tess::pageAddress(ed->display.work, static_cast<int16_t>(y), 0).linear(),
                                   p.data() + static_cast<size_t>(y) * rowBytes, rowBytes);
  }
  tess::PageRect page() const { return {tess::pageAddress(ed->display.work, 0, 0), pageWidth, pageRows}; }
  fs::path file(const std::string& name) const { return folder / name; }
};

// ---- the encoders alone, into memory

using Encoder = std::function<bool(const pc::Memory&, const tess::PageRect&, tess::ByteSink&)>;
struct Format {
  const char* name;
  Encoder encode;
};
const Format formats[] = {
    {"tiff", [](const pc::Memory& m, const tess::PageRect& r,
                tess::ByteSink& s) { return tess::encodeTiffImage(m, r, 0, s); }},
    {"cut", tess::encodeCutImage},
    {"img", tess::encodeImgImage},
    {"pcx", [](const pc::Memory& m, const tess::PageRect& r,
               tess::ByteSink& s) { return tess::encodePcxImage(m, r, tess::adapterVga, s); }},
    {"ocr", tess::encodeOcrImage},
    {"msp", tess::encodeMspImage},
};

void BM_Encode(benchmark::State& state) {
  const Format& f = formats[state.range(0)];
  PageOnDisk w(static_cast<PageKind>(state.range(1)));
  tess::MemorySink sink;
  for (auto _ : state) {
    sink.clear();
    if (!f.encode(w.machine->memory(), w.page(), sink)) state.SkipWithError("encode failed");
    benchmark::DoNotOptimize(sink.bytes().data());
  }
  state.SetLabel(std::string(f.name) + "/" + pageNames[state.range(1)]);
  state.counters["bytes"] = static_cast<double>(sink.bytes().size());
}
BENCHMARK(BM_Encode)->ArgsProduct({{0, 1, 2, 3, 4, 5}, {white, text, noise}})->Unit(benchmark::kMillisecond);

// A line coder on the page's rows, the lines into one buffer: the plain one (0) beside
// the wide one (1), which the writer takes where the processor has it. `code(wide, row,
// out)` codes one row and returns the line's length.
template <class Code>
void timeLineCoder(benchmark::State& state, bool wideAvailable, std::size_t lineCapacity, Code code) {
  const bool wide = state.range(0) == 1;
  if (wide && !wideAvailable) {
    state.SkipWithError("no AVX-512 here");
    return;
  }
  const std::vector<uint8_t> page = makePage(static_cast<PageKind>(state.range(1)));
  std::vector<uint8_t> lines(pageRows * lineCapacity);
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    for (int y = 0; y < pageRows; ++y)
      bytes += code(wide, page.data() + static_cast<size_t>(y) * rowBytes, lines.data() + bytes);
    benchmark::DoNotOptimize(lines.data());
  }
  state.SetLabel(std::string(wide ? "wide/" : "plain/") + pageNames[state.range(1)]);
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_CutCoder(benchmark::State& state) {
  timeLineCoder(state, tess::detail::wideCutCoderAvailable(), tess::cutLineCapacity(pageWidth),
                [](bool wide, const uint8_t* row, uint8_t* out) {
                  const std::size_t n = wide ? tess::detail::encodeCutLineWide(row, pageWidth, out) : 0;
                  return n ? n : tess::detail::encodeCutLinePlain(row, pageWidth, out);
                });
}
BENCHMARK(BM_CutCoder)->ArgsProduct({{0, 1}, {text, noise}})->Unit(benchmark::kMillisecond);

// One plane of each row.
void BM_PcxCoder(benchmark::State& state) {
  timeLineCoder(state, tess::detail::widePcxCoderAvailable(), 2 * rowBytes,
                [](bool wide, const uint8_t* row, uint8_t* out) {
                  return wide ? tess::detail::encodePcxLineWide(row, rowBytes, out)
                              : tess::detail::encodePcxLinePlain(row, rowBytes, out);
                });
}
BENCHMARK(BM_PcxCoder)->ArgsProduct({{0, 1}, {white, text, noise}})->Unit(benchmark::kMillisecond);

// ---- TIFF through the emulated DOS against libtiff in-process, on files

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

bool saveOurs(PageOnDisk& w, const char* name) {
  auto s = pc::DosStream::open(*w.machine, name, "wb");
  const bool ok =
      s && tess::writeTiffImage(*w.ed, w.page().topLeft, pageWidth, pageRows, *s) == 0 && s->close();
  return ok;
}

bool saveLibtiff(const std::vector<uint8_t>& page, const fs::path& file) {
  TIFF* t = TIFFOpen(file.c_str(), "w");
  if (!t) return false;
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, pageWidth);
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, pageRows);
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 1);
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
  TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
  TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 1);
  TIFFSetField(t, TIFFTAG_XRESOLUTION, 300.0);
  TIFFSetField(t, TIFFTAG_YRESOLUTION, 300.0);
  bool ok = true;
  std::vector<uint8_t> row(rowBytes);
  for (int y = 0; y < pageRows && ok; ++y) {
    std::copy_n(page.data() + static_cast<size_t>(y) * rowBytes, rowBytes, row.data());
    ok = TIFFWriteScanline(t, row.data(), static_cast<uint32_t>(y), 0) == 1;
  }
  TIFFClose(t);
  return ok;
}

bool loadOurs(PageOnDisk& w, const char* name) {
  auto s = pc::DosStream::open(*w.machine, name, "rb");
  uint16_t width = 0, rows = 0;
  return s && tess::readTiffDirectory(*w.ed, *s, width, rows) == 0 &&
         tess::loadImageRows(*w.ed, tess::RowDestination::page, w.page().topLeft, width, rows, 0, *s) == 0;
}

bool loadLibtiff(const fs::path& file, std::vector<uint8_t>& page) {
  TIFF* t = TIFFOpen(file.c_str(), "r");
  if (!t) return false;
  bool ok = true;
  for (int y = 0; y < pageRows && ok; ++y)
    ok = TIFFReadScanline(t, page.data() + static_cast<size_t>(y) * rowBytes, static_cast<uint32_t>(y), 0) ==
         1;
  TIFFClose(t);
  return ok;
}

void reportPair(benchmark::State& state, double ours, double peer, int64_t n) {
  state.counters["ours_ms"] = 1e3 * ours / static_cast<double>(n);
  state.counters["peer_ms"] = 1e3 * peer / static_cast<double>(n);
  state.counters["ratio"] = peer > 0 ? ours / peer : 0;
}

void BM_TiffSaveVsLibtiff(benchmark::State& state) {
  const auto kind = static_cast<PageKind>(state.range(0));
  PageOnDisk w(kind);
  const std::vector<uint8_t> page = makePage(kind);
  double ours = 0, peer = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    if (!saveOurs(w, "PAGE.TIF")) state.SkipWithError("save failed");
    const auto t1 = Clock::now();
    if (!saveLibtiff(page, w.file("libtiff.tif"))) state.SkipWithError("libtiff failed");
    const auto t2 = Clock::now();
    ours += seconds(t1 - t0);
    peer += seconds(t2 - t1);
  }
  state.SetLabel(pageNames[kind]);
  reportPair(state, ours, peer, state.iterations());
}
BENCHMARK(BM_TiffSaveVsLibtiff)->DenseRange(white, noise)->Unit(benchmark::kMillisecond);

void BM_TiffLoadVsLibtiff(benchmark::State& state) {
  const auto kind = static_cast<PageKind>(state.range(0));
  PageOnDisk w(kind);
  std::vector<uint8_t> page = makePage(kind);
  if (!saveOurs(w, "PAGE.TIF") || !saveLibtiff(page, w.file("libtiff.tif"))) {
    state.SkipWithError("setup failed");
    return;
  }
  double ours = 0, peer = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    if (!loadOurs(w, "PAGE.TIF")) state.SkipWithError("load failed");
    const auto t1 = Clock::now();
    if (!loadLibtiff(w.file("libtiff.tif"), page)) state.SkipWithError("libtiff failed");
    const auto t2 = Clock::now();
    ours += seconds(t1 - t0);
    peer += seconds(t2 - t1);
  }
  state.SetLabel(pageNames[kind]);
  reportPair(state, ours, peer, state.iterations());
}
BENCHMARK(BM_TiffLoadVsLibtiff)->DenseRange(white, noise)->Unit(benchmark::kMillisecond);

// ---- against whole tool processes: their time less that of starting /bin/true

double runProcess(const std::vector<std::string>& argv, const fs::path& out) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto t0 = Clock::now();
  pid_t pid = 0;
  int status = 0;
  const bool ok = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) == 0 &&
                  waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  const double t = seconds(Clock::now() - t0);
  posix_spawn_file_actions_destroy(&actions);
  return ok ? t : -1;
}

struct Peer {
  const char* label;
  Encoder ours;
  const char* input;              // the picture the tool converts, made from the page
  std::vector<std::string> argv;  // {} stands for the input file
};

void writePictures(PageOnDisk& w, const std::vector<uint8_t>& page) {
  std::ofstream pbm(w.file("page.pbm"), std::ios::binary);
  pbm << "P4\n" << pageWidth << " " << pageRows << "\n";
  for (uint8_t b : page) pbm.put(static_cast<char>(~b));  // in PBM a set bit is black
  pbm.close();
  std::ofstream ppm(w.file("page.ppm"), std::ios::binary);
  ppm << "P6\n" << pageWidth << " " << pageRows << "\n255\n";
  for (size_t i = 0; i < page.size() * 8; ++i) {
    const char v = (page[i / 8] >> (7 - i % 8) & 1) ? '\xFF' : '\0';
    ppm.put(v).put(v).put(v);
  }
  ppm.close();
  saveLibtiff(page, w.file("page.tif"));
}

const Peer peers[] = {
    {"tiff_vs_pnmtotiff", formats[0].encode, "page.pbm", {"pnmtotiff", "-none"}},
    {"tiff_vs_tiffcp", formats[0].encode, "page.tif", {"tiffcp", "-c", "none", "-r", "1"}},
    {"pcx_vs_ppmtopcx", formats[3].encode, "page.ppm", {"ppmtopcx"}},
    {"img_vs_pbmtogem", formats[2].encode, "page.pbm", {"pbmtogem"}},
};

void BM_VsTool(benchmark::State& state) {
  const Peer& p = peers[state.range(0)];
  const auto kind = static_cast<PageKind>(state.range(1));
  PageOnDisk w(kind);
  const std::vector<uint8_t> page = makePage(kind);
  writePictures(w, page);
  std::vector<std::string> argv = p.argv;
  argv.push_back(w.file(p.input).string());
  // tiffcp writes to a named file rather than to standard output.
  const bool namedOutput = argv[0] == "tiffcp";
  if (namedOutput) argv.push_back(w.file("tiffcp-out.tif").string());
  double ours = 0, tool = 0, floor = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    auto s = pc::DosStream::open(*w.machine, "PAGE.OUT", "wb");
    tess::StreamSink sink(*s);
    if (!p.ours(w.machine->memory(), w.page(), sink) || !s->close()) state.SkipWithError("save failed");
    ours += seconds(Clock::now() - t0);
    const double t = runProcess(argv, w.file("tool.out"));
    const double f = runProcess({"true"}, w.file("true.out"));
    if (t < 0 || f < 0) {
      state.SkipWithError("tool failed");
      break;
    }
    tool += t;
    floor += f;
  }
  state.SetLabel(std::string(p.label) + "/" + pageNames[kind]);
  state.counters["floor_ms"] = 1e3 * floor / static_cast<double>(state.iterations());
  reportPair(state, ours, std::max(tool - floor, 1e-9), state.iterations());
}
BENCHMARK(BM_VsTool)
    ->ArgsProduct({{0, 1, 2, 3}, {white, text, noise}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

}  // namespace
