#include "host/printer/printer_sinks.h"

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>

#include "host/printer/stream_printer.h"
#include "host/printer/virtual_printer.h"

namespace host {
namespace {

// A printer that is switched on but never takes a byte.
class StuckPrinter final : public pc::PrinterSink {
 public:
  explicit StuckPrinter(Status s) : status_(s) {}
  Status status() const override { return status_; }
  void write(uint8_t, uint64_t) override {}

 private:
  Status status_;
};

}  // namespace

sys::Result<std::shared_ptr<pc::PrinterSink>> makePrinterSink(const std::string& spec,
                                                              const std::string& paper, PrinterTrace trace) {
  using Made = std::shared_ptr<pc::PrinterSink>;
  const auto sheet = vprint::paperNamed(paper);
  if (!sheet) return sys::fail("unknown paper \"" + paper + "\" (letter, a4 or legal)");
  if (spec == "none") return Made();
  if (spec == "offline") return Made(std::make_shared<StuckPrinter>(pc::PrinterSink::Status::offline));
  if (spec == "busy") return Made(std::make_shared<StuckPrinter>(pc::PrinterSink::Status::busy));
  if (spec == "paper-out") return Made(std::make_shared<StuckPrinter>(pc::PrinterSink::Status::paperOut));
  if (spec.empty()) return sys::fail("no printer named");
  const bool isVirtual = spec.rfind("virtual:", 0) == 0;
  if (isVirtual && spec.size() == 8) return sys::fail("virtual: needs a folder, as in virtual:prints");
  const bool isCommand = spec[0] == '|';
  if (isCommand && spec.find_first_not_of(" \t", 1) == std::string::npos)
    return sys::fail("| needs a command");
  // The printers report a folder or file they cannot open, or a command they cannot
  // start, as they are made.
  if (isVirtual) {
    auto printer = VirtualPrinter::open(spec.substr(8), *sheet, std::move(trace));
    if (!printer) return printer.failure();
    return Made(std::move(*printer));
  }
  sys::Result<std::unique_ptr<StreamPrinter>> stream = [&] {
    if (!isCommand) return StreamPrinter::toFile(spec);
    // A command that exits early must not kill the program with SIGPIPE: the write
    // fails instead and the printer goes off line.
    std::signal(SIGPIPE, SIG_IGN);
    return StreamPrinter::toCommand(spec.substr(1));
  }();
  if (!stream) return stream.failure();
  return Made(std::move(*stream));
}

}  // namespace host
