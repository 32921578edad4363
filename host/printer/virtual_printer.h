#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "formats/pdf/pdf_writer.h"
#include "host/printer/virtual_printer_page.h"
#include "pc/printer_sink.h"

namespace host {

namespace vprint {
class StreamInterpreter;
}

// A printer that prints into a folder. A job is the stream from its first byte to a
// pause in the data (or the end of the program); each job leaves
//
//   job-NNNN.raw           the bytes as they came
//   job-NNNN-page-PPP.png  each page, 1-bit, at the printer's resolution, pHYs in DPI
//   job-NNNN.pdf           all its pages, each at the paper's size
//
// numbered on from the highest job already in the folder. A page comes out on form
// feed, on a printer reset, at the end of the page length, and at the end of a job.
// A file that cannot be written puts the printer off line.
class VirtualPrinter : public pc::PrinterSink {
 public:
  using Trace = std::function<void(std::string_view kind, std::string_view text)>;
  static constexpr uint64_t defaultPauseUs = 5'000'000;

  // The printer, or why its folder cannot be made. Only the folder's last part is made.
  static sys::Result<std::shared_ptr<VirtualPrinter>> open(std::filesystem::path dir, vprint::Paper paper,
                                                            Trace trace = {}, uint64_t pauseUs = defaultPauseUs);
  // A printer whose folder cannot be made is off line from the start (open() says why).
  VirtualPrinter(std::filesystem::path dir, vprint::Paper paper, Trace trace = {},
                 uint64_t pauseUs = defaultPauseUs);
  ~VirtualPrinter() override;

  Status status() const override { return failed_ ? Status::offline : Status::ready; }
  // Its status changes only when one of its files fails.
  std::size_t readyBytes() const override { return SIZE_MAX; }
  void write(uint8_t byte, uint64_t timeUs) override;
  std::size_t writeBlock(const uint8_t* bytes, const uint64_t* timesUs, std::size_t count) override;
  void idle(uint64_t timeUs) override;
  // Ends the job in progress; fails when a file failed.
  sys::Status finish() override;

  const std::filesystem::path& dir() const { return dir_; }
  // The files of the jobs ended so far.
  const std::vector<std::filesystem::path>& written() const { return written_; }

 private:
  void startJob();
  void endJob();
  void page(vprint::PageImage&& image);
  void fail(const std::string& why);
  std::filesystem::path jobFile(const std::string& suffix) const;

  std::filesystem::path dir_;
  vprint::Paper paper_;
  Trace trace_;
  uint64_t pauseUs_;
  std::unique_ptr<vprint::StreamInterpreter> interpreter_;
  bool inJob_ = false;
  bool failed_ = false;
  std::string failure_;
  int job_ = 0;
  uint64_t lastUs_ = 0;
  std::FILE* raw_ = nullptr;
  std::vector<formats::PdfPage> pages_;
  std::vector<std::filesystem::path> written_;
};

}  // namespace host
