#include "host/printer/virtual_printer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "formats/png/png_writer.h"
#include "host/printer/virtual_printer_stream.h"

namespace host {

namespace fs = std::filesystem;

namespace {

// NNNN of a job-NNNN file this printer writes (job-NNNN.raw, .pdf, -page-N.png; four
// digits or more), or nullopt for any other name and for numbers too big to count on from.
std::optional<int> jobNumber(std::string_view name) {
  auto digits = [](std::string_view s) { return std::min(s.size(), s.find_first_not_of("0123456789")); };
  if (name.substr(0, 4) != "job-") return std::nullopt;
  name.remove_prefix(4);
  const std::size_t n = digits(name);
  if (n < 4) return std::nullopt;
  const std::string_view number = name.substr(0, n), rest = name.substr(n);
  bool ours = rest == ".raw" || rest == ".pdf";
  if (!ours && rest.substr(0, 6) == "-page-") {
    const std::size_t page = digits(rest.substr(6));
    ours = page > 0 && rest.substr(6 + page) == ".png";
  }
  if (!ours) return std::nullopt;
  long long value = 0;
  for (const char c : number) {
    value = value * 10 + (c - '0');
    if (value >= std::numeric_limits<int>::max()) return std::nullopt;
  }
  return static_cast<int>(value);
}

// The highest NNNN of the job-NNNN files already in dir.
int lastJob(const fs::path& dir) {
  int last = 0;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec))
    if (const auto n = jobNumber(entry.path().filename().string())) last = std::max(last, *n);
  return last;
}

std::string numbered(int n, int width) {
  std::string s = std::to_string(n);
  return std::string(s.size() < static_cast<std::size_t>(width) ? width - s.size() : 0, '0') + s;
}

}  // namespace

VirtualPrinter::VirtualPrinter(fs::path dir, vprint::Paper paper, Trace trace, uint64_t pauseUs)
    : dir_(std::move(dir)), paper_(std::move(paper)), trace_(std::move(trace)), pauseUs_(pauseUs) {
  // Only the last folder is made: a mistyped parent should not become a new tree.
  std::error_code ec;
  fs::path folder = fs::absolute(dir_, ec).lexically_normal();
  if (!folder.has_filename()) folder = folder.parent_path();  // "prints/"
  const fs::path parent = folder.parent_path();
  if (!fs::is_directory(dir_, ec)) {
    if (!fs::is_directory(parent, ec)) {
      fail("cannot make the folder " + dir_.string() + ": " + parent.string() + " does not exist");
      return;
    }
    fs::create_directory(dir_, ec);
  }
  if (!fs::is_directory(dir_, ec)) {
    fail("cannot make the folder " + dir_.string());
    return;
  }
  job_ = lastJob(dir_);
  interpreter_ = std::make_unique<vprint::StreamInterpreter>(
      paper_, [this](vprint::PageImage&& image, vprint::StreamInterpreter::Eject) { page(std::move(image)); });
}

sys::Result<std::shared_ptr<VirtualPrinter>> VirtualPrinter::open(fs::path dir, vprint::Paper paper, Trace trace,
                                                                  uint64_t pauseUs) {
  auto printer = std::make_shared<VirtualPrinter>(std::move(dir), std::move(paper), std::move(trace), pauseUs);
  if (printer->failed_) return sys::fail(printer->failure_);
  return printer;
}

VirtualPrinter::~VirtualPrinter() {
  // A destructor cannot report; finish() has said it already when it was called.
  (void)finish();
}

fs::path VirtualPrinter::jobFile(const std::string& suffix) const {
  return dir_ / ("job-" + numbered(job_, 4) + suffix);
}

void VirtualPrinter::fail(const std::string& why) {
  if (!failed_) failure_ = why;
  failed_ = true;
}

void VirtualPrinter::startJob() {
  ++job_;
  inJob_ = true;
  pages_.clear();
  raw_ = std::fopen(jobFile(".raw").c_str(), "wb");
  if (!raw_) fail("cannot write " + jobFile(".raw").string() + ": " + std::strerror(errno));
}

void VirtualPrinter::write(uint8_t byte, uint64_t timeUs) {
  if (failed_) return;
  if (inJob_ && timeUs - lastUs_ > pauseUs_) endJob();
  if (!inJob_) startJob();
  lastUs_ = timeUs;
  if (raw_ && std::fputc(byte, raw_) == EOF) fail("cannot write " + jobFile(".raw").string() + ": " + std::strerror(errno));
  interpreter_->feed(byte);
}

std::size_t VirtualPrinter::writeBlock(const uint8_t* bytes, const uint64_t* timesUs, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) VirtualPrinter::write(bytes[i], timesUs[i]);
  return count;
}

void VirtualPrinter::idle(uint64_t timeUs) {
  if (inJob_ && timeUs - lastUs_ > pauseUs_) endJob();
}

void VirtualPrinter::page(vprint::PageImage&& image) {
  const fs::path file = jobFile("-page-" + numbered(static_cast<int>(pages_.size()) + 1, 3) + ".png");
  const sys::Status png = formats::writePng1(file, image.width, image.height, image.rows.data(),
                                             static_cast<std::size_t>(image.stride()),
                                             formats::dpiDensity(image.dpiX, image.dpiY));
  if (!png) {
    fail(png.error());
    return;
  }
  written_.push_back(file);
  sys::Result<formats::PdfPage> pdf =
      formats::pdfPage(static_cast<double>(image.paper.width) * 72.0 / vprint::unitsPerInch,
                       static_cast<double>(image.paper.height) * 72.0 / vprint::unitsPerInch, image.width,
                       image.height, image.rows);
  if (!pdf) {
    fail(pdf.error());
    return;
  }
  pages_.push_back(std::move(pdf.value()));
}

void VirtualPrinter::endJob() {
  if (!inJob_) return;
  inJob_ = false;
  interpreter_->endJob();
  if (raw_) {
    if (std::fclose(raw_) != 0) fail("cannot write " + jobFile(".raw").string());
    raw_ = nullptr;
    written_.push_back(jobFile(".raw"));
  }
  std::string summary = "job-" + numbered(job_, 4) + ": " + std::to_string(pages_.size()) + " page" +
                        (pages_.size() == 1 ? "" : "s");
  if (!pages_.empty()) {
    const sys::Status pdf = formats::writePdf(jobFile(".pdf"), pages_);
    if (pdf) {
      written_.push_back(jobFile(".pdf"));
      summary += ", " + jobFile(".pdf").string();
    } else {
      fail(pdf.error());
    }
  }
  pages_.clear();
  if (trace_) trace_("printer", summary);
}

sys::Status VirtualPrinter::finish() {
  endJob();
  if (failed_) return sys::fail(failure_);
  return {};
}

}  // namespace host
