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
#include "pc/bios_data.h"
#include "pc/layout.h"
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

// The sink a spec names, which must be made.
std::shared_ptr<pc::PrinterSink> made(const std::string& spec, const std::string& paper,
                                      host::PrinterTrace trace = {}) {
  sys::Result<std::shared_ptr<pc::PrinterSink>> sink = host::makePrinterSink(spec, paper, std::move(trace));
  EXPECT_TRUE(sink) << spec << ": " << sink.error();
  return sink ? *sink : nullptr;
}

// A stream printer on a port, driven as the drivers drive it: status, data, strobe.
struct PortRig {
  std::unique_ptr<pc::Machine> machine;
  explicit PortRig(std::shared_ptr<pc::PrinterSink> sink) {
    pc::MachineConfig config;
    config.lpt[0] = std::move(sink);
    machine = std::make_unique<pc::Machine>(config);
  }
  uint8_t status() { return machine->inp(0x379); }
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

// The printers that never take a byte, as the program sees them at the port's status
// register: each reports its own condition, and the port sends nothing.
struct StuckCase {
  const char* name;
  const char* spec;
  Status status;
  uint8_t portStatus;  // not busy 80, not ack 40, paper out 20, selected 10, no error 08, unused 07
};

class StuckPrinters : public testing::TestWithParam<StuckCase> {};

TEST_P(StuckPrinters, ShowTheirConditionAtThePortAndTakeNothing) {
  auto sink = made(GetParam().spec, "letter");
  ASSERT_TRUE(sink);
  EXPECT_EQ(sink->status(), GetParam().status);
  PortRig rig(sink);
  EXPECT_EQ(rig.status(), GetParam().portStatus);
  EXPECT_EQ(rig.send("abc"), 0u);
  rig.machine->parallel().idle();
  EXPECT_EQ(rig.status(), GetParam().portStatus) << "a stuck printer stays stuck";
}

INSTANTIATE_TEST_SUITE_P(Specs, StuckPrinters,
                         testing::Values(StuckCase{"Offline", "offline", Status::offline, 0xC7},
                                         StuckCase{"Busy", "busy", Status::busy, 0x5F},
                                         StuckCase{"PaperOut", "paper-out", Status::paperOut, 0x77}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(PrinterSinks, NoneLeavesThePortOutOfTheBiosList) {
  const auto sink = host::makePrinterSink("none", "letter");
  ASSERT_TRUE(sink) << sink.error();
  EXPECT_EQ(*sink, nullptr);
  PortRig rig(*sink);
  EXPECT_EQ(rig.machine->memory().read16(pc::layout::biosDataSegment, pc::bda::lpt1Port), 0);
}

TEST(PrinterSinks, AReadyPrinterIsListedAtLpt1) {
  testing_support::TempDir tmp;
  PortRig rig(made((tmp.path() / "print.prn").string(), "letter"));
  EXPECT_EQ(rig.machine->memory().read16(pc::layout::biosDataSegment, pc::bda::lpt1Port), 0x378);
  EXPECT_EQ(rig.status(), 0xDF) << "ready: not busy, selected, no error";
}

TEST(PrinterSinks, FileReceivesTheRawStreamInPlaceOfItsOldContent) {
  testing_support::TempDir tmp;
  const fs::path file = tmp.path() / "print.prn";
  std::ofstream(file, std::ios::binary) << "an older and longer stream";
  auto sink = made(file.string(), "a4");
  ASSERT_TRUE(sink);
  EXPECT_EQ(sink->status(), Status::ready);
  for (uint8_t b : {0x1B, 0x40, 0x00, 0xFF}) sink->write(b, 0);
  EXPECT_TRUE(sink->finish());
  EXPECT_EQ(readText(file), std::string("\x1B@\0\xFF", 4));
}

TEST(PrinterSinks, PipeGivesTheStreamToTheCommandThroughTheShell) {
  testing_support::TempDir tmp;
  const fs::path file = tmp.path() / "piped";
  // A pipeline and a redirection: the command is the shell's.
  auto sink = made("|tr a-z A-Z | cat > '" + file.string() + "'", "letter");
  ASSERT_TRUE(sink);
  PortRig rig(sink);
  EXPECT_EQ(rig.send(std::string("raw\0\xFF", 5)), 5u);
  rig.machine->parallel().flush();
  EXPECT_TRUE(sink->finish());
  EXPECT_EQ(readText(file), std::string("RAW\0\xFF", 5));
}

TEST(PrinterSinks, CommandThatGoesAwayPutsThePrinterOffLine) {
  auto sink = made("|exit 3", "letter");
  ASSERT_TRUE(sink);
  // Enough bytes to fill the pipe once the command is gone.
  for (int i = 0; i < 200000 && sink->status() == Status::ready; ++i) sink->write(0x20, 0);
  sink->idle(0);
  EXPECT_EQ(sink->status(), Status::offline);
  PortRig rig(sink);
  EXPECT_EQ(rig.status(), 0xC7);
  const sys::Status finished = sink->finish();
  ASSERT_FALSE(finished) << "finished well";
  EXPECT_EQ(finished.error(), "the printer stream to exit 3 failed");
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
    EXPECT_TRUE(made("virtual:" + dir.string(), "letter"));
    EXPECT_TRUE(fs::is_directory(dir));
  } else {
    const auto sink = host::makePrinterSink("virtual:" + dir.string(), "letter");
    ASSERT_FALSE(sink) << "made " << dir;
    EXPECT_EQ(sink.error(), "cannot make the folder " + dir.string() + ": " +
                                (tmp.path() / "no/such").string() + " does not exist");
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
  const char* finishSays;  // the reason finish() gives
};

class StalledReaders : public testing::TestWithParam<StalledCase> {};

TEST_P(StalledReaders, MakeThePrinterBusyAndAreStopped) {
  const host::StreamPrinter::Timing quick{std::chrono::milliseconds(200), std::chrono::milliseconds(300),
                                          std::chrono::milliseconds(200)};
  auto made = host::StreamPrinter::toCommand(GetParam().command, quick);
  ASSERT_TRUE(made) << made.error();
  auto& sink = *made;
  int written = 0;
  while (sink->status() == Status::ready && written < 1'000'000) {
    sink->write(0x20, 0);
    ++written;
  }
  EXPECT_EQ(sink->status(), Status::busy);
  EXPECT_GE(written, static_cast<int>(host::StreamPrinter::capacity));
  const sys::Status finished = sink->finish();
  ASSERT_FALSE(finished) << "finished well";
  EXPECT_EQ(finished.error(), "the printer command " + std::string(GetParam().command) + GetParam().finishSays);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, StalledReaders,
    testing::Values(StalledCase{"NeverReads", "sleep 1000", " did not end within 0 s and was stopped"},
                    // SIGTERM ignored by the shell and what it runs: SIGKILL ends it.
                    StalledCase{"IgnoresSigterm", "trap '' TERM; sleep 1000",
                                " did not end within 0 s and was stopped"}),
    [](const auto& p) { return std::string(p.param.name); });

// Short waits for a named pipe nobody reads yet.
const host::StreamPrinter::Timing quickFifo{std::chrono::milliseconds(100), std::chrono::milliseconds(200),
                                            std::chrono::milliseconds(100)};

TEST(PrinterSinks, NamedPipeWithoutReaderDoesNotHoldTheStart) {
  testing_support::TempDir tmp;
  const fs::path fifo = tmp.path() / "lpt";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  auto made = host::StreamPrinter::toFile(fifo.string(), quickFifo);
  ASSERT_TRUE(made) << made.error();
  auto& sink = *made;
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

// Bytes go to the port in blocks, yet the printer still turns busy at the very byte that
// fills its buffer.
TEST(StreamPrinterOnAPort, TurnsBusyAtTheByteThatFillsItsBuffer) {
  testing_support::TempDir tmp;
  const fs::path fifo = tmp.path() / "lpt";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  auto made = host::StreamPrinter::toFile(fifo.string(), quickFifo);
  ASSERT_TRUE(made) << made.error();
  PortRig rig(std::move(*made));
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
  auto made = host::StreamPrinter::toFile(file.string());
  ASSERT_TRUE(made) << made.error();
  std::shared_ptr<host::StreamPrinter> sink = std::move(*made);
  PortRig rig(sink);
  std::string stream;
  for (std::size_t i = 0; i < 3 * host::StreamPrinter::capacity + 17; ++i)
    stream.push_back(static_cast<char>(i * 31 + i / 256));
  EXPECT_EQ(rig.send(stream), stream.size());
  rig.machine->parallel().flush();
  EXPECT_TRUE(sink->finish());
  EXPECT_EQ(readText(file), stream);
}

TEST(PrinterSinks, VirtualPrinterWritesIntoItsFolder) {
  testing_support::TempDir tmp;
  std::vector<std::string> events;
  auto sink = made("virtual:" + (tmp.path() / "prints").string(), "A4",
                   [&](std::string_view k, std::string_view) { events.emplace_back(k); });
  ASSERT_TRUE(dynamic_cast<host::VirtualPrinter*>(sink.get()));
  sink->write(0x0C, 0);
  EXPECT_TRUE(sink->finish());
  EXPECT_TRUE(fs::exists(tmp.path() / "prints" / "job-0001-page-001.png"));
  EXPECT_EQ(events, std::vector<std::string>{"printer"});
}

// What a bad --lpt1/--lpt2 or paper is refused with, word for word (the user reads it).
struct BadSpec {
  const char* name;
  const char* spec;
  const char* paper;
  const char* says;
};

class BadSpecs : public testing::TestWithParam<BadSpec> {};

TEST_P(BadSpecs, AreRefusedWithTheirReason) {
  const auto sink = host::makePrinterSink(GetParam().spec, GetParam().paper);
  ASSERT_FALSE(sink) << "accepted " << GetParam().spec;
  EXPECT_EQ(sink.error(), GetParam().says);
}

INSTANTIATE_TEST_SUITE_P(
    Specs, BadSpecs,
    testing::Values(BadSpec{"VirtualWithoutFolder", "virtual:", "letter", "virtual: needs a folder, as in virtual:prints"},
                    BadSpec{"PipeWithoutCommand", "|", "letter", "| needs a command"},
                    BadSpec{"PipeOfBlanks", "| \t ", "letter", "| needs a command"},
                    BadSpec{"Empty", "", "letter", "no printer named"},
                    BadSpec{"FileInAMissingFolder", "/nonexistent-folder/x.prn", "letter",
                            "cannot write /nonexistent-folder/x.prn: No such file or directory"},
                    // The paper is checked first, whatever the printer.
                    BadSpec{"UnknownPaper", "offline", "tabloid", "unknown paper \"tabloid\" (letter, a4 or legal)"},
                    BadSpec{"UnknownPaperOfNone", "none", "", "unknown paper \"\" (letter, a4 or legal)"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
