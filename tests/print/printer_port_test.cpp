#include "print/printer_port.h"

#include <gtest/gtest.h>

#include "print/dot_matrix.h"
#include "print/laserjet.h"
#include "print/print_fixture.h"

namespace tess {
namespace {

using testing_print::PrintFixture;
using Status = pc::PrinterSink::Status;

enum class Driver { nine, twentyFour, laser };

int16_t print(PrintFixture& f, Driver d, PrintJob job) {
  if (d == Driver::laser) return printLaserJet(*f.ed, job);
  job.pins = d == Driver::twentyFour ? pins24 : pins9;
  return printDotMatrix(*f.ed, job);
}

struct NotReadyCase {
  const char* name;
  Driver driver;
  Status before, after;
  std::size_t turnAfter;  // bytes taken before the printer changes
  int16_t result;
  std::size_t bytesTaken;  // how many bytes the printer has at the end
  bool waits;              // the job waited out the bounded time
};

class NotReady : public testing::TestWithParam<NotReadyCase> {};

// 40 rows, 16 wide: five 9-pin bands of 5 + 480 + 7 bytes.
TEST_P(NotReady, EndsTheJobWithTheStatusByte) {
  const auto& c = GetParam();
  PrintFixture f;
  f.printer->before = c.before;
  f.printer->after = c.after;
  f.printer->turnAfter = c.turnAfter;
  f.fillBlack(0, 0, 16, 40);
  const uint64_t start = f.machine->clock().nowUs();
  const int16_t result = print(f, c.driver, f.job(0, 0, 16, 40));
  EXPECT_EQ(result, c.result);
  EXPECT_EQ(printResultMessage(result), result == -1 ? -1 : 65);
  EXPECT_EQ(f.printer->bytes.size(), c.bytesTaken);
  const uint64_t took = f.machine->clock().nowUs() - start;
  if (c.waits) {
    EXPECT_GE(took, printerWaitLimitUs);
    EXPECT_LT(took, 2 * printerWaitLimitUs);
  } else {
    EXPECT_LT(took, printerWaitLimitUs);
  }
  // The next job starts clean.
  f.printer->before = f.printer->after = Status::ready;
  f.printer->bytes.clear();
  EXPECT_EQ(print(f, c.driver, f.job(0, 0, 16, 40)), -1);
}

INSTANTIATE_TEST_SUITE_P(
    Printers, NotReady,
    testing::Values(
        NotReadyCase{"ReadyNine", Driver::nine, Status::ready, Status::ready, SIZE_MAX, -1, 5 * 492, false},
        NotReadyCase{"BusyAtStartNine", Driver::nine, Status::busy, Status::busy, 0, 0x5F, 0, false},
        NotReadyCase{"OfflineAtStartLaser", Driver::laser, Status::offline, Status::offline, 0, 0xC7, 0, false},
        // Off line in the middle of the second band: nothing more, not even the band's end.
        NotReadyCase{"OfflineMidBandNine", Driver::nine, Status::ready, Status::offline, 600, 0xC7, 600, false},
        NotReadyCase{"OfflineMidLineTwentyFour", Driver::twentyFour, Status::ready, Status::offline, 2000, 0xC7,
                     2000, false},
        NotReadyCase{"OfflineMidRowLaser", Driver::laser, Status::ready, Status::offline, 100, 0xC7, 100, false},
        // Busy for ever: the wait is bounded.
        NotReadyCase{"BusyForEverNine", Driver::nine, Status::ready, Status::busy, 700, 0x5F, 700, true},
        NotReadyCase{"BusyForEverLaser", Driver::laser, Status::ready, Status::busy, 30, 0x5F, 30, true},
        NotReadyCase{"PaperOutNine", Driver::nine, Status::ready, Status::paperOut, 10, 0x77, 10, true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(PrinterPort, NoPortAtTheBiosAddressIsNotReady) {
  PrintFixture f;  // LPT2 is not there: its BIOS word is 0
  PrintJob job = f.job(0, 0, 16, 8);
  job.port = 2;
  EXPECT_NE(printDotMatrix(*f.ed, job), -1);
  EXPECT_NE(printLaserJet(*f.ed, job), -1);
  EXPECT_TRUE(f.printer->bytes.empty());
}

TEST(PrinterPort, BusyPrinterThatComesBackIsWaitedFor) {
  // Busy for a while after every byte, as a printer that is still printing.
  struct SlowPrinter : pc::PrinterSink {
    mutable int busyReads = 0;
    std::size_t bytes = 0;
    Status status() const override { return busyReads > 0 && busyReads-- ? Status::busy : Status::ready; }
    void write(uint8_t, uint64_t) override {
      ++bytes;
      busyReads = 30;
    }
  };
  auto printer = std::make_shared<SlowPrinter>();
  pc::MachineConfig config;
  config.lpt[1] = printer;
  pc::Machine machine(config);
  Editor ed(machine);
  PrinterPort port;
  startPrinterJob(ed, port, 2);
  EXPECT_EQ(port.base, 0x278);
  port.byteSent = true;  // past the first byte, so busy is waited for
  for (int i = 0; i < 20; ++i) sendPrinterByte(ed, port, 0x55);
  EXPECT_EQ(endPrinterJob(port), -1);
  EXPECT_EQ(printer->bytes, 20u);
}

}  // namespace
}  // namespace tess
