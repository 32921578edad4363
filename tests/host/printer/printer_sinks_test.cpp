#include "host/printer/printer_sinks.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "host/printer/stream_printer.h"
#include "host/printer/virtual_printer.h"
#include "pc/machine.h"
#include "pc/parallel.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using Status = pc::PrinterSink::Status;

std::string readText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct StuckCase {
  const char* spec;
  Status status;
};

class StuckSinks : public testing::TestWithParam<StuckCase> {};

TEST_P(StuckSinks, NeverTakeAByte) {
  auto sink = host::makePrinterSink(GetParam().spec, "letter");
  ASSERT_TRUE(sink);
  EXPECT_EQ(sink->status(), GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(Specs, StuckSinks,
                         testing::Values(StuckCase{"offline", Status::offline}, StuckCase{"busy", Status::busy},
                                         StuckCase{"paper-out", Status::paperOut}),
                         [](const auto& p) {
                           std::string n = p.param.spec;
                           n.erase(std::remove(n.begin(), n.end(), '-'), n.end());
                           return n;
                         });

TEST(PrinterSinks, NoneIsNoPort) { EXPECT_EQ(host::makePrinterSink("none", "letter"), nullptr); }

TEST(PrinterSinks, FileReceivesTheRawStream) {
  testing_support::TempDir tmp;
  const fs::path file = tmp.path() / "print.prn";
  auto sink = host::makePrinterSink(file.string(), "a4");
  EXPECT_EQ(sink->status(), Status::ready);
  for (uint8_t b : {0x1B, 0x40, 0x00, 0xFF}) sink->write(b, 0);
  sink->finish();
  EXPECT_EQ(readText(file), std::string("\x1B@\0\xFF", 4));
}

TEST(PrinterSinks, PipeRunsTheCommand) {
  testing_support::TempDir tmp;
  const fs::path file = tmp.path() / "piped";
  auto sink = host::makePrinterSink("|cat > '" + file.string() + "'", "letter");
  for (char c : std::string("raw")) sink->write(static_cast<uint8_t>(c), 0);
  sink->finish();
  EXPECT_EQ(readText(file), "raw");
}

TEST(PrinterSinks, CommandThatGoesAwayPutsThePrinterOffLine) {
  auto sink = host::makePrinterSink("|exit 3", "letter");
  // Enough bytes to fill the pipe once the command is gone.
  for (int i = 0; i < 200000 && sink->status() == Status::ready; ++i) sink->write(0x20, 0);
  sink->idle(0);
  EXPECT_EQ(sink->status(), Status::offline);
  EXPECT_THROW(sink->finish(), std::runtime_error);
}

// The virtual printer makes its own folder, but not a missing parent.
struct FolderCase {
  const char* name;
  const char* dir;  // under a fresh folder
  bool made;
};

class VirtualFolders : public testing::TestWithParam<FolderCase> {};

TEST_P(VirtualFolders, MakeOnlyTheLastFolder) {
  testing_support::TempDir tmp;
  const fs::path dir = tmp.path() / GetParam().dir;
  if (GetParam().made) {
    EXPECT_TRUE(host::makePrinterSink("virtual:" + dir.string(), "letter"));
    EXPECT_TRUE(fs::is_directory(dir));
  } else {
    EXPECT_THROW(host::makePrinterSink("virtual:" + dir.string(), "letter"), std::runtime_error);
    EXPECT_FALSE(fs::exists(tmp.path() / "no"));
  }
}

INSTANTIATE_TEST_SUITE_P(Specs, VirtualFolders,
                         testing::Values(FolderCase{"New", "prints", true},
                                         FolderCase{"TrailingSlash", "prints/", true},
                                         FolderCase{"Existing", ".", true},
                                         FolderCase{"MissingParent", "no/such/dir", false}),
                         [](const auto& p) { return std::string(p.param.name); });

// Readers that take nothing: the printer goes busy after the stall time instead of
// holding the program, and the end of the run stops a command that does not end.
struct StalledCase {
  const char* name;
  const char* command;
  const char* finishSays;  // part of the message finish() throws
};

class StalledReaders : public testing::TestWithParam<StalledCase> {};

TEST_P(StalledReaders, MakeThePrinterBusyAndAreStopped) {
  const host::StreamPrinter::Timing quick{std::chrono::milliseconds(200), std::chrono::milliseconds(300),
                                          std::chrono::milliseconds(200)};
  auto sink = host::StreamPrinter::toCommand(GetParam().command, quick);
  int written = 0;
  while (sink->status() == Status::ready && written < 1'000'000) {
    sink->write(0x20, 0);
    ++written;
  }
  EXPECT_EQ(sink->status(), Status::busy);
  EXPECT_GE(written, static_cast<int>(host::StreamPrinter::capacity));
  try {
    sink->finish();
    FAIL() << "finished well";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().finishSays), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Commands, StalledReaders,
    testing::Values(StalledCase{"NeverReads", "sleep 1000", "did not end within"},
                    // SIGTERM ignored by the shell and what it runs: SIGKILL ends it.
                    StalledCase{"IgnoresSigterm", "trap '' TERM; sleep 1000", "did not end within"}),
    [](const auto& p) { return std::string(p.param.name); });

// Short waits for a named pipe nobody reads yet.
const host::StreamPrinter::Timing quickFifo{std::chrono::milliseconds(100), std::chrono::milliseconds(200),
                                            std::chrono::milliseconds(100)};

TEST(PrinterSinks, NamedPipeWithoutReaderDoesNotHoldTheStart) {
  testing_support::TempDir tmp;
  const fs::path fifo = tmp.path() / "lpt";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  auto sink = host::StreamPrinter::toFile(fifo.string(), quickFifo);
  EXPECT_EQ(sink->status(), Status::ready);
  for (std::size_t i = 0; i < host::StreamPrinter::capacity; ++i) sink->write('x', 0);
  EXPECT_EQ(sink->status(), Status::busy) << "nobody reads";
  // A reader comes: the printer takes bytes again.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(sink->status(), Status::ready);
  std::vector<char> got(host::StreamPrinter::capacity);
  EXPECT_GT(::read(reader, got.data(), got.size()), 0);
  ::close(reader);
}

// A stream printer on a port, driven as the drivers drive it: bytes go in blocks, yet
// the printer still turns busy at the very byte that fills its buffer.
struct PortRig {
  std::unique_ptr<pc::Machine> machine;
  explicit PortRig(std::shared_ptr<pc::PrinterSink> sink) {
    pc::MachineConfig config;
    config.lpt[0] = std::move(sink);
    machine = std::make_unique<pc::Machine>(config);
  }
  // Status, data, strobe for each byte while the printer is ready; how many went.
  std::size_t send(const std::string& bytes) {
    pc::Machine& m = *machine;
    std::size_t i = 0;
    for (; i < bytes.size() && (m.inp(0x379) & 0x98) == 0x98; ++i) {
      m.outp(0x378, static_cast<uint8_t>(bytes[i]));
      m.outp(0x37A, 0x0D);
      m.outp(0x37A, 0x0C);
    }
    return i;
  }
};

TEST(StreamPrinterOnAPort, TurnsBusyAtTheByteThatFillsItsBuffer) {
  testing_support::TempDir tmp;
  const fs::path fifo = tmp.path() / "lpt";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  PortRig rig(host::StreamPrinter::toFile(fifo.string(), quickFifo));
  const std::size_t capacity = host::StreamPrinter::capacity;
  // A pause after a few bytes: the port's next promise is what is left of the buffer.
  EXPECT_EQ(rig.send("abc"), 3u);
  rig.machine->parallel().idle();
  EXPECT_EQ(rig.send(std::string(capacity, 'x')), capacity - 3) << "nobody reads";
  EXPECT_EQ(rig.machine->inp(0x379), 0x5F);
  // A reader comes: the printer takes bytes again, and the reader gets them all.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(rig.machine->inp(0x379) & 0x98, 0x98);
  EXPECT_EQ(rig.send("yz"), 2u);
  // The rest goes out as the program polls, while the reader makes room.
  std::string got;
  char chunk[4096];
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (got.size() < capacity + 2 && std::chrono::steady_clock::now() < until) {
    rig.machine->parallel().idle();
    const ssize_t n = ::read(reader, chunk, sizeof chunk);
    if (n > 0) got.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(reader);
  EXPECT_EQ(got, "abc" + std::string(capacity - 3, 'x') + "yz");
}

TEST(StreamPrinterOnAPort, AFileGetsTheWholeStreamAcrossItsBuffer) {
  testing_support::TempDir tmp;
  const fs::path file = tmp.path() / "print.prn";
  std::shared_ptr<host::StreamPrinter> sink = host::StreamPrinter::toFile(file.string());
  PortRig rig(sink);
  std::string stream;
  for (std::size_t i = 0; i < 3 * host::StreamPrinter::capacity + 17; ++i)
    stream.push_back(static_cast<char>(i * 31 + i / 256));
  EXPECT_EQ(rig.send(stream), stream.size());
  rig.machine->parallel().flush();
  sink->finish();
  EXPECT_EQ(readText(file), stream);
}

TEST(PrinterSinks, VirtualPrinterWritesIntoItsFolder) {
  testing_support::TempDir tmp;
  std::vector<std::string> events;
  auto sink = host::makePrinterSink("virtual:" + (tmp.path() / "prints").string(), "A4",
                                    [&](std::string_view k, std::string_view) { events.emplace_back(k); });
  ASSERT_TRUE(dynamic_cast<host::VirtualPrinter*>(sink.get()));
  sink->write(0x0C, 0);
  sink->finish();
  EXPECT_TRUE(fs::exists(tmp.path() / "prints" / "job-0001-page-001.png"));
  EXPECT_EQ(events, std::vector<std::string>{"printer"});
}

class BadSpecs : public testing::TestWithParam<std::pair<std::string, std::string>> {};

std::string badSpecName(const testing::TestParamInfo<std::pair<std::string, std::string>>& p) {
  constexpr const char* names[] = {"virtualWithoutFolder", "pipeWithoutCommand", "pipeOfABlank", "empty",
                                   "fileInAMissingFolder", "unknownPaper"};
  return names[p.index];
}

TEST_P(BadSpecs, AreRefusedWithAReason) {
  try {
    host::makePrinterSink(GetParam().first, GetParam().second);
    FAIL() << "accepted " << GetParam().first;
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Specs, BadSpecs,
                         testing::Values(std::make_pair("virtual:", "letter"), std::make_pair("|", "letter"),
                                         std::make_pair("| ", "letter"), std::make_pair("", "letter"),
                                         std::make_pair("/nonexistent-folder/x.prn", "letter"),
                                         std::make_pair("offline", "tabloid")),
                         badSpecName);

}  // namespace
