// Recovery copies: when a copy is written, what it holds, and the folder it keeps.
#include "host/recovery/recovery.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>

#include "formats/tiff/tiff_reader.h"
#include "host/recovery/recovery_image.h"
#include "pc/machine.h"
#include "pc/memory.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using pc::integration::interruptVector;

// The program's side: a 64 x 20 page in two banks of 16 rows at 2000:0 and 3000:0,
// a set bit white, on a VGA screen in mode 11h.
constexpr uint16_t width = 64, height = 20, rowBytes = 8, rowsPerBank = 16;

class Forward : public pc::HostLink {
 public:
  explicit Forward(host::Recovery& r) : recovery_(r) {}
  void pageEvent(pc::Machine& m, pc::HostIntegration::Event e) override { recovery_.pageEvent(m, e); }
  void mousePolled(pc::Machine&) override { recovery_.polled(); }

 private:
  host::Recovery& recovery_;
};

// The program tells where its page of width x height lies (2000:1000 banks), and that
// it is at rest, as PageRun does on its own machine.
void describeTestPage(pc::Machine& m) {
  pc::Registers r;
  r.ax = 0xE501;
  r.es = 0x2000;
  r.bx = 0x1000;
  r.cx = width;
  r.dx = height;
  r.si = rowBytes;
  r.di = rowsPerBank;
  m.interrupt(interruptVector, r);
}

void pageAtRest(pc::Machine& m) {
  pc::Registers r;
  r.ax = 0xE503;
  m.interrupt(interruptVector, r);
}

struct PageRun {
  testing_support::TempDir dir;
  host::Recovery recovery{dir.path() / "recovery"};
  Forward link{recovery};
  pc::Machine machine{pc::MachineConfig{}, &link};

  // `shown`: the program comes to rest once on its white page, as past its start-up.
  explicit PageRun(bool shown = true) {
    call(0x00, [](pc::Registers& r) { r.ax = 0x0011; }, 0x10);
    call(pc::integration::describePage, [](pc::Registers& r) {
      r.es = 0x2000;
      r.bx = 0x1000;
      r.cx = width;
      r.dx = height;
      r.si = rowBytes;
      r.di = rowsPerBank;
      r.bp = 300;
    });
    for (int row = 0; row < height; ++row) pageRow(row, 0xFF);
    if (!shown) return;
    for (int y = 10; y < 12; ++y)
      for (int x = 2; x < 4; ++x) screenByte(x, y, 0xFF);
    rest();
  }
  pc::Registers call(uint8_t function, const std::function<void(pc::Registers&)>& set = {},
                     uint8_t vector = interruptVector) {
    pc::Registers r;
    r.ax = static_cast<uint16_t>(pc::integration::multiplexId << 8 | function);
    if (set) set(r);
    machine.interrupt(vector, r);
    return r;
  }
  uint32_t rowAddress(int row) const {
    return 0x20000u + 0x10000u * static_cast<uint32_t>(row / rowsPerBank) +
           static_cast<uint32_t>(rowBytes * (row % rowsPerBank));
  }
  void pageRow(int row, uint8_t value) { machine.memory().fill(rowAddress(row), value, rowBytes); }
  // Screen bytes 2 and 3 of screen rows 10 and 11 show page bytes 4, 5 of rows 18, 19.
  void rest() {
    call(pc::integration::atRest, [](pc::Registers& r) {
      r.bx = 16;
      r.cx = 10;
      r.dx = 2;
      r.si = 2;
      r.di = 4;
      r.bp = 18;
    });
  }
  void screenByte(int x, int y, uint8_t value) { machine.memory().write8(0xA0000u + 80u * y + x, value); }
  void advance(uint64_t us) {
    const uint64_t until = machine.clock().nowUs() + us;
    while (machine.clock().nowUs() < until) machine.clock().step();
  }
};

std::vector<uint8_t> readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The rows of a copy, read by libtiff.
std::vector<uint8_t> tiffRows(const fs::path& file) {
  std::vector<uint8_t> rows;
  TIFF* t = TIFFOpen(file.c_str(), "r");
  if (!t) return rows;
  uint32_t w = 0, h = 0;
  TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w);
  TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h);
  EXPECT_EQ(w, width);
  EXPECT_EQ(h, height);
  std::vector<uint8_t> row(static_cast<std::size_t>(TIFFScanlineSize(t)));
  for (uint32_t y = 0; y < h; ++y) {
    TIFFReadScanline(t, row.data(), y);
    rows.insert(rows.end(), row.begin(), row.end());
  }
  TIFFClose(t);
  return rows;
}

// What happens to the page before the run ends, and whether the end keeps a copy.
struct EndCase {
  const char* name;
  std::function<void(PageRun&)> before;
  bool copy;
};

class RecoveryAtEnd : public testing::TestWithParam<EndCase> {};

TEST_P(RecoveryAtEnd, KeepsOnlyUnsavedWork) {
  PageRun run;
  GetParam().before(run);
  const auto line = run.recovery.finish(run.machine);
  EXPECT_EQ(fs::exists(run.recovery.copyPath()), GetParam().copy);
  EXPECT_EQ(line.has_value(), GetParam().copy);
  if (line) {
    EXPECT_NE(line->find(run.recovery.copyPath().string()), std::string::npos) << *line;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pages, RecoveryAtEnd,
    testing::Values(EndCase{"BlankPage", [](PageRun&) {}, false},
                    EndCase{"Drawn", [](PageRun& r) { r.pageRow(3, 0x0F); }, true},
                    EndCase{"DrawnThenSaved",
                            [](PageRun& r) {
                              r.pageRow(3, 0x0F);
                              r.call(pc::integration::pageMatchesFile);
                            },
                            false},
                    EndCase{"ChangedAfterTheSave",
                            [](PageRun& r) {
                              r.pageRow(3, 0x0F);
                              r.call(pc::integration::pageMatchesFile);
                              r.pageRow(4, 0x00);
                            },
                            true},
                    EndCase{"DrawnOnTheScreenOnly",
                            [](PageRun& r) {
                              r.screenByte(2, 10, 0x00);
                              r.rest();
                            },
                            true},
                    EndCase{"ErasedOnTheScreen",
                            [](PageRun& r) {
                              r.machine.memory().write8(r.rowAddress(18) + 4, 0x00);
                              r.machine.memory().write8(r.rowAddress(19) + 5, 0x7F);
                              for (int y = 10; y < 12; ++y)
                                for (int x = 2; x < 4; ++x) r.screenByte(x, y, 0xFF);
                              r.rest();
                            },
                            false},
                    EndCase{"ScreenNewerThanTheSave",
                            [](PageRun& r) {
                              r.call(pc::integration::pageMatchesFile);
                              r.screenByte(3, 11, 0x81);
                              r.rest();
                            },
                            true}),
    [](const auto& p) { return std::string(p.param.name); });

// A start that fails its checks (no mouse, no memory, no font) has described its page
// but never shown it: whatever the page memory holds is nobody's work.
TEST(Recovery, APageNeverShownIsNotCopied) {
  for (const bool signalled : {false, true}) {
    PageRun run(false);
    for (int row = 0; row < height; ++row) run.pageRow(row, 0x00);
    if (signalled) {
      host::Recovery::writeFromSignal();
    } else {
      EXPECT_FALSE(run.recovery.finish(run.machine));
    }
    EXPECT_FALSE(fs::exists(run.recovery.folder()) && !fs::is_empty(run.recovery.folder()))
        << (signalled ? "from a signal" : "at the end");
  }
}

// Runs that end together in one folder, each with its own page: every page gets a
// copy of its own, and a file already under a run's first name (a copy from a month
// before) is kept.
TEST(Recovery, RunsEndingTogetherEachKeepTheirPage) {
  testing_support::TempDir dir;
  const fs::path folder = dir.path() / "recovery";
  constexpr int runs = 5;
  // Made in the same second, they have the same names to choose from.
  std::vector<std::unique_ptr<host::Recovery>> recovery;
  std::vector<std::unique_ptr<Forward>> links;
  std::vector<std::unique_ptr<pc::Machine>> machines;
  for (int i = 0; i < runs; ++i) {
    recovery.push_back(std::make_unique<host::Recovery>(folder));
    links.push_back(std::make_unique<Forward>(*recovery.back()));
    machines.push_back(std::make_unique<pc::Machine>(pc::MachineConfig{}, links.back().get()));
  }
  fs::create_directories(folder);
  const fs::path old = recovery[0]->copyPath();
  std::ofstream(old) << "last month's copy";
  for (int i = 0; i < runs; ++i) {
    pc::Machine& m = *machines[static_cast<std::size_t>(i)];
    describeTestPage(m);
    for (int row = 0; row < height; ++row)
      m.memory().fill(0x20000u + 0x10000u * static_cast<uint32_t>(row / rowsPerBank) + rowBytes * (row % rowsPerBank),
                      row == i ? 0x00 : 0xFF, rowBytes);
    pageAtRest(m);
  }
  std::set<fs::path> copies;
  for (int i = 0; i < runs; ++i) {
    const auto line = recovery[static_cast<std::size_t>(i)]->finish(*machines[static_cast<std::size_t>(i)]);
    ASSERT_TRUE(line);
    const fs::path copy = recovery[static_cast<std::size_t>(i)]->copyPath();
    EXPECT_EQ(*line, "the page was not saved: a copy is in " + copy.string());
    EXPECT_TRUE(copies.insert(copy).second) << "shared " << copy;
    EXPECT_NE(copy, old);
    const std::vector<uint8_t> rows = tiffRows(copy);
    ASSERT_EQ(rows.size(), std::size_t{rowBytes} * height) << copy;
    for (int row = 0; row < height; ++row)
      EXPECT_EQ(rows[static_cast<std::size_t>(row) * rowBytes], row == i ? 0x00 : 0xFF) << copy << " row " << row;
  }
  EXPECT_EQ(readBytes(old).size(), std::string("last month's copy").size()) << "the older file is kept";
  for (const auto& e : fs::directory_iterator(folder))
    EXPECT_EQ(e.path().extension(), ".TIF") << "no temporary file left: " << e.path();
}

// A run renews its copy over its own file only: a file another run put under that name
// meanwhile (after a prune took the first one away) is left, and the copy takes the
// next free name.
TEST(Recovery, RenewsOnlyItsOwnFile) {
  PageRun run;
  run.pageRow(0, 0x00);
  run.advance(host::Recovery::periodUs);
  run.rest();
  const fs::path first = run.recovery.copyPath();
  ASSERT_TRUE(fs::exists(first));
  fs::remove(first);
  std::ofstream(first) << "another run's copy";
  run.pageRow(1, 0x00);
  const auto line = run.recovery.finish(run.machine);
  ASSERT_TRUE(line);
  EXPECT_NE(run.recovery.copyPath(), first);
  EXPECT_EQ(readBytes(first).size(), std::string("another run's copy").size());
  EXPECT_EQ(tiffRows(run.recovery.copyPath())[rowBytes], 0x00);
}

// What a run killed while writing left is removed at the next start once it is
// plainly nobody's write in progress; copies and other files stay.
TEST(Recovery, TheNextStartRemovesLeftoverTemporaries) {
  testing_support::TempDir dir;
  const fs::path folder = dir.path() / "recovery";
  fs::create_directories(folder);
  struct File {
    const char* name;
    bool old, removed;
  };
  const File files[] = {{".~copy.AbC123", true, true},       {".~copy.XyZ789", false, false},
                        {".05054257.TIF.q1w2e3", true, true}, {"05054257.TIF", true, false},
                        {".~copy.toolong1", true, false},     {"notes.txt", true, false}};
  const auto now = fs::file_time_type::clock::now();
  for (const File& f : files) {
    std::ofstream(folder / f.name) << "x";
    if (f.old) fs::last_write_time(folder / f.name, now - std::chrono::hours(1));
  }
  EXPECT_TRUE(host::Recovery(folder).newCopiesNotice());
  for (const File& f : files) EXPECT_EQ(fs::exists(folder / f.name), !f.removed) << f.name;
  // The young one, once old, goes at a later start, though no copy came meanwhile.
  fs::last_write_time(folder / ".~copy.XyZ789", now - std::chrono::hours(1));
  EXPECT_FALSE(host::Recovery(folder).newCopiesNotice());
  EXPECT_FALSE(fs::exists(folder / ".~copy.XyZ789"));
}

TEST(Recovery, ACopyThatCannotBeWrittenIsToldWithItsReason) {
  PageRun run;
  run.pageRow(3, 0x0F);
  std::error_code ec;
  fs::remove_all(run.recovery.folder(), ec);
  std::ofstream(run.recovery.folder()) << "a file where the folder goes";
  const auto line = run.recovery.finish(run.machine);
  ASSERT_TRUE(line);
  EXPECT_EQ(*line, "cannot write the recovery copy " + run.recovery.copyPath().string() + ": Not a directory");
}

TEST(Recovery, CopyHoldsThePageWithTheScreenLaidOver) {
  PageRun run;
  for (int row = 0; row < height; ++row) run.pageRow(row, static_cast<uint8_t>(row * 11));
  // The screen: white, but for two bytes of the part the page shows.
  for (int y = 10; y < 12; ++y)
    for (int x = 0; x < 80; ++x) run.screenByte(x, y, 0xFF);
  run.screenByte(2, 10, 0x12);
  run.screenByte(3, 11, 0x34);
  run.rest();
  ASSERT_TRUE(run.recovery.finish(run.machine));
  std::vector<uint8_t> want;
  for (int row = 0; row < height; ++row) want.insert(want.end(), rowBytes, static_cast<uint8_t>(row * 11));
  want[18 * rowBytes + 4] = 0x12;
  want[18 * rowBytes + 5] = 0xFF;
  want[19 * rowBytes + 4] = 0xFF;
  want[19 * rowBytes + 5] = 0x34;
  EXPECT_EQ(tiffRows(run.recovery.copyPath()), want);
  const std::vector<uint8_t> file = readBytes(run.recovery.copyPath());
  const std::vector<uint8_t> header = host::tiffHeader(width, height, 300);
  ASSERT_EQ(file.size(), header.size() + want.size());
  EXPECT_TRUE(std::equal(header.begin(), header.end(), file.begin())) << "the editor's layout";
  // The editor's own reader takes it, and finds no carried tag value to replace its own.
  tess::MemorySource source(file);
  const tess::TiffDirectory directory = tess::parseTiffDirectory(source);
  EXPECT_EQ(directory.message, 0);
  EXPECT_EQ(directory.width, width);
  EXPECT_EQ(directory.rows, height);
  EXPECT_FALSE(directory.pageTag);
  EXPECT_EQ(source.remaining(), want.size()) << "the rows follow the header";
}

TEST(Recovery, CopiesWhileRestingAtMostOnceAMinute) {
  PageRun run;
  run.pageRow(0, 0x00);
  run.rest();
  EXPECT_FALSE(fs::exists(run.recovery.copyPath())) << "not in the first minute";
  run.advance(host::Recovery::periodUs);
  run.rest();
  ASSERT_TRUE(fs::exists(run.recovery.copyPath()));
  EXPECT_EQ(tiffRows(run.recovery.copyPath())[0], 0x00);
  run.pageRow(0, 0x55);
  run.advance(host::Recovery::periodUs / 2);
  run.rest();
  EXPECT_EQ(tiffRows(run.recovery.copyPath())[0], 0x00) << "half a minute later";
  run.advance(host::Recovery::periodUs / 2);
  run.rest();
  EXPECT_EQ(tiffRows(run.recovery.copyPath())[0], 0x55);
  for (const auto& e : fs::directory_iterator(run.recovery.folder()))
    EXPECT_EQ(e.path().extension(), ".TIF") << "no temporary file left: " << e.path();
}

TEST(Recovery, KeepsTheNewestCopiesAndTellsOfThemOnce) {
  testing_support::TempDir dir;
  const fs::path folder = dir.path() / "recovery";
  fs::create_directories(folder);
  const auto now = fs::file_time_type::clock::now();
  for (int i = 0; i < 12; ++i) {
    const fs::path old = folder / ("010000" + std::to_string(10 + i) + ".TIF");
    std::ofstream(old) << "old";
    fs::last_write_time(old, now - std::chrono::hours(24 - i));
  }
  {
    host::Recovery recovery(folder);
    const auto notice = recovery.newCopiesNotice();
    ASSERT_TRUE(notice);
    EXPECT_NE(notice->line.find((folder / "01000021.TIF").string()), std::string::npos) << notice->line;
    EXPECT_EQ(notice->copy, folder / "01000021.TIF");
    EXPECT_FALSE(recovery.newCopiesNotice()) << "told once";
  }
  host::Recovery recovery(folder);
  Forward link(recovery);
  pc::Machine machine(pc::MachineConfig{}, &link);
  describeTestPage(machine);
  machine.memory().fill(0x20000, 0, rowBytes);
  pageAtRest(machine);  // the page was shown
  ASSERT_TRUE(recovery.finish(machine));
  int copies = 0;
  for (const auto& e : fs::directory_iterator(folder)) copies += e.path().extension() == ".TIF";
  EXPECT_EQ(copies, host::Recovery::copiesKept);
  EXPECT_TRUE(fs::exists(recovery.copyPath()));
  EXPECT_FALSE(fs::exists(folder / "01000010.TIF")) << "the oldest went";
}

// A copy that arrives after the last telling is told at the next start, however soon,
// and only once.
TEST(Recovery, TellsOfEachNewCopy) {
  testing_support::TempDir dir;
  const fs::path folder = dir.path() / "recovery";
  fs::create_directories(folder);
  auto arrive = [&](const char* name) {
    const fs::path part = folder / ".part";
    std::ofstream(part) << "copy";
    fs::rename(part, folder / name);
  };
  auto tellsOf = [&](const char* name) {
    const auto notice = host::Recovery(folder).newCopiesNotice();
    return notice && notice->line.find((folder / name).string()) != std::string::npos;
  };
  arrive("01000000.TIF");
  EXPECT_TRUE(tellsOf("01000000.TIF"));
  EXPECT_FALSE(host::Recovery(folder).newCopiesNotice());
  for (const char* name : {"01000001.TIF", "01000002.TIF", "01000003.TIF"}) {
    arrive(name);
    EXPECT_TRUE(tellsOf(name)) << name;
    EXPECT_FALSE(host::Recovery(folder).newCopiesNotice()) << name << " told once";
    EXPECT_FALSE(host::Recovery(folder).newCopiesNotice()) << name << " told once";
  }
}

// The service refuses a layout that leaves the address space or whose banks overlap.
struct LayoutCase {
  const char* name;
  uint16_t es, bankStep, width, height, bytesPerRow, rowsPerBank;
  bool kept;
};

class PageLayouts : public testing::TestWithParam<LayoutCase> {};

TEST_P(PageLayouts, AreCheckedBeforeTheyAreKept) {
  pc::Machine machine(pc::MachineConfig{});
  const LayoutCase& c = GetParam();
  pc::Registers r;
  r.ax = 0xE501;
  r.es = c.es;
  r.bx = c.bankStep;
  r.cx = c.width;
  r.dx = c.height;
  r.si = c.bytesPerRow;
  r.di = c.rowsPerBank;
  machine.interrupt(interruptVector, r);
  EXPECT_EQ(r.carry(), !c.kept);
  EXPECT_EQ(machine.integration().page().has_value(), c.kept);
}

INSTANTIATE_TEST_SUITE_P(
    Service, PageLayouts,
    testing::Values(LayoutCase{"EditorsPage", 0x2000, 0x1000, 1264, 1242, 158, 414, true},
                    LayoutCase{"PastTheAddressSpace", 0xF000, 0x1000, 1264, 1242, 158, 414, false},
                    LayoutCase{"BanksOverlap", 0x2000, 0x0100, 1264, 1242, 158, 414, false},
                    LayoutCase{"WiderThanItsRows", 0x2000, 0x1000, 1265, 1242, 158, 414, false},
                    LayoutCase{"NoRows", 0x2000, 0x1000, 1264, 0, 158, 414, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(HostIntegration, AnswersTheInstallationCheck) {
  pc::Machine machine(pc::MachineConfig{});
  pc::Registers r;
  r.ax = 0xE500;
  machine.interrupt(interruptVector, r);
  EXPECT_EQ(r.al(), pc::integration::installed);
  EXPECT_EQ(r.bx, pc::integration::version);
  pc::Registers other;
  other.ax = 0x1600;  // somebody else's multiplex number
  machine.interrupt(interruptVector, other);
  EXPECT_EQ(other.ax, 0x1600);
}

}  // namespace

// The command printed after the notice must survive a paste into a shell: the copy's
// folder may hold spaces and quotes, and a program started by a relative path must
// still be found from another folder.
TEST(RecoveryOpenCommand, RoundTripsThroughTheShell) {
  struct Case {
    const char* program;
    const char* copy;
    const char* expectedStart;
  };
  const Case cases[] = {
      {"tessaron", "/home/u/.local/state/tessaron/recovery/05054257.TIF", "tessaron --open /home/u/"},
      {"/bin/echo", "/tmp/a b/it's/01.TIF", "/bin/echo --open '/tmp/a b/it'\\''s/01.TIF'"},
      {"/bin/echo", "/tmp/$HOME;rm -rf x/`id`.TIF", "/bin/echo --open '/tmp/$HOME;rm -rf x/`id`.TIF'"},
  };
  for (const Case& c : cases) {
    const std::string command = host::Recovery::openCommand(c.program, c.copy);
    EXPECT_EQ(command.rfind(c.expectedStart, 0), 0u) << command;
    if (std::string(c.program) != "/bin/echo") continue;
    // The shell gives the program exactly the two words.
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[512] = {};
    const std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, pipe);
    ::pclose(pipe);
    EXPECT_EQ(std::string(buffer, n), std::string("--open ") + c.copy + "\n") << command;
  }
  const std::string relative = host::Recovery::openCommand("build/release/tessaron", "/r/01.TIF");
  EXPECT_EQ(relative, (std::filesystem::current_path() / "build/release/tessaron").string() + " --open /r/01.TIF");
}
