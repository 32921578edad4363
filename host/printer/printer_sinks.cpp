#include "host/printer/printer_sinks.h"

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>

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

std::shared_ptr<pc::PrinterSink> makePrinterSink(const std::string& spec, const std::string& paper,
                                                 PrinterTrace trace) {
  const auto sheet = vprint::paperNamed(paper);
  if (!sheet) throw std::runtime_error("unknown paper \"" + paper + "\" (letter, a4 or legal)");
  if (spec == "none") return nullptr;
  if (spec == "offline") return std::make_shared<StuckPrinter>(pc::PrinterSink::Status::offline);
  if (spec == "busy") return std::make_shared<StuckPrinter>(pc::PrinterSink::Status::busy);
  if (spec == "paper-out") return std::make_shared<StuckPrinter>(pc::PrinterSink::Status::paperOut);
  if (spec.rfind("virtual:", 0) == 0) {
    const std::string dir = spec.substr(8);
    if (dir.empty()) throw std::runtime_error("virtual: needs a folder, as in virtual:prints");
    return std::make_shared<VirtualPrinter>(dir, *sheet, std::move(trace));
  }
  if (spec.empty()) throw std::runtime_error("no printer named");
  if (spec[0] == '|') {
    const std::string command = spec.substr(1);
    if (command.find_first_not_of(" \t") == std::string::npos) throw std::runtime_error("| needs a command");
    // A command that exits early must not kill the program with SIGPIPE: the write
    // fails instead and the printer goes off line.
    std::signal(SIGPIPE, SIG_IGN);
    return StreamPrinter::toCommand(command);
  }
  return StreamPrinter::toFile(spec);
}

}  // namespace host
