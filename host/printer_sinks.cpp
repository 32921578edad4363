#include "host/printer_sinks.h"

#include <stdio.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "host/virtual_printer.h"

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

// The raw stream into a file or down a pipe. A write that fails (disk full, the
// command gone) puts the printer off line, so that the program reports it.
class StreamPrinter final : public pc::PrinterSink {
 public:
  StreamPrinter(std::FILE* out, bool pipe, std::string name) : out_(out), pipe_(pipe), name_(std::move(name)) {}
  ~StreamPrinter() override { close(); }
  Status status() const override { return failed_ ? Status::offline : Status::ready; }
  // A failed write shows as off line at the next block; stdio's buffer hides a failure
  // for as long anyway.
  std::size_t readyBytes() const override { return SIZE_MAX; }
  void write(uint8_t byte, uint64_t time) override { writeBlock(&byte, &time, 1); }
  std::size_t writeBlock(const uint8_t* bytes, const uint64_t*, std::size_t count) override {
    if (!out_ || failed_) return count;
    // Only the machine's thread writes the stream: no lock.
    if (fwrite_unlocked(bytes, 1, count, out_) != count) failed_ = true;
    return count;
  }
  void idle(uint64_t) override {
    if (out_ && !failed_ && std::fflush(out_) != 0) failed_ = true;
  }
  void finish() override {
    const bool closedWell = close();
    if (failed_ || !closedWell) throw std::runtime_error("the printer stream to " + name_ + " failed");
  }

 private:
  bool close() {
    if (!out_) return true;
    std::FILE* f = out_;
    out_ = nullptr;
    if (!pipe_) return std::fclose(f) == 0;
    const int status = pclose(f);
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  std::FILE* out_;
  bool pipe_;
  std::string name_;
  bool failed_ = false;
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
    std::FILE* out = popen(command.c_str(), "w");
    if (!out) throw std::runtime_error("cannot run " + command + ": " + std::strerror(errno));
    return std::make_shared<StreamPrinter>(out, true, command);
  }
  std::FILE* out = std::fopen(spec.c_str(), "wb");
  if (!out) throw std::runtime_error("cannot write " + spec + ": " + std::strerror(errno));
  return std::make_shared<StreamPrinter>(out, false, spec);
}

}  // namespace host
