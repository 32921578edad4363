#include "host/printer_sinks.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "host/virtual_printer.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using Status = pc::PrinterSink::Status;

// Opened in binary so control bytes survive; a file that is missing reads as an empty string.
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
                           // Test names may not hold a hyphen, so "paper-out" becomes "paperout".
                           std::string n = p.param.spec;
                           n.erase(std::remove(n.begin(), n.end(), '-'), n.end());
                           return n;
                         });

// Null means there is no printer, which is not an error; an empty spec, by contrast, throws in
// BadSpecs.
TEST(PrinterSinks, NoneIsNoPort) { EXPECT_EQ(host::makePrinterSink("none", "letter"), nullptr); }

TEST(PrinterSinks, FileReceivesTheRawStream) {
  testing_support::TempDir tmp;
  const fs::path file = tmp.path() / "print.prn";
  auto sink = host::makePrinterSink(file.string(), "a4");
  EXPECT_EQ(sink->status(), Status::ready);
  for (uint8_t b : {0x1B, 0x40, 0x00, 0xFF}) sink->write(b, 0);
  sink->finish();
  // The length of 4 is needed because the literal holds a zero byte, where a plain C string would
  // end.
  EXPECT_EQ(readText(file), std::string("\x1B@\0\xFF", 4));
}

TEST(PrinterSinks, PipeRunsTheCommand) {
  testing_support::TempDir tmp;
  const fs::path file = tmp.path() / "piped";
  auto sink = host::makePrinterSink("|cat > '" + file.string() + "'", "letter");
  for (char c : std::string("raw")) sink->write(static_cast<uint8_t>(c), 0);
  // The file is read straight after this, so finish() has to wait until cat has ended.
  sink->finish();
  EXPECT_EQ(readText(file), "raw");
}

TEST(PrinterSinks, CommandThatGoesAwayPutsThePrinterOffLine) {
  auto sink = host::makePrinterSink("|exit 3", "letter");
  // Enough bytes to fill the pipe once the command is gone.
  for (int i = 0; i < 200000 && sink->status() == Status::ready; ++i) sink->write(0x20, 0);
  sink->idle(0);
  // Busy would not do here: a reader that has gone is told apart from one that is only slow.
  EXPECT_EQ(sink->status(), Status::offline);
  EXPECT_THROW(sink->finish(), std::runtime_error);
}

TEST(PrinterSinks, VirtualPrinterWritesIntoItsFolder) {
  testing_support::TempDir tmp;
  std::vector<std::string> events;
  auto sink = host::makePrinterSink("virtual:" + (tmp.path() / "prints").string(), "A4",
                                    [&](std::string_view k, std::string_view) { events.emplace_back(k); });
  ASSERT_TRUE(dynamic_cast<host::VirtualPrinter*>(sink.get()));
  // A form feed alone ends a page, so one empty page is enough to produce a picture and a single
  // event.
  sink->write(0x0C, 0);
  sink->finish();
  EXPECT_TRUE(fs::exists(tmp.path() / "prints" / "job-0001-page-001.png"));
  EXPECT_EQ(events, std::vector<std::string>{"printer"});
}

class BadSpecs : public testing::TestWithParam<std::pair<std::string, std::string>> {};

// The names are picked by position, so this array and the values below must keep the same order
// and length.
std::string badSpecName(const testing::TestParamInfo<std::pair<std::string, std::string>>& p) {
  constexpr const char* names[] = {"virtualWithoutFolder", "pipeWithoutCommand", "pipeOfABlank", "empty",
                                   "fileInAMissingFolder", "unknownPaper"};
  return names[p.index];
}

TEST_P(BadSpecs, AreRefusedWithAReason) {
  try {
    // The pair with "offline" fails on its paper name alone: paper is checked even for a printer
    // that takes nothing.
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
