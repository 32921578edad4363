// tessaron-convert: pictures to and from the editor's formats, in batch.
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "convert_job.h"
#include "convert_options.h"
#include "document_job.h"
#include "output_file.h"
#include "text_reader.h"

#ifndef TESSARON_VERSION
#define TESSARON_VERSION "unknown"
#endif

namespace {

// Reports on standard error; on a terminal a one-line count of the inputs done is
// kept below them.
class Reporter {
 public:
  explicit Reporter(std::size_t total)
      : total_(total), progress_(::isatty(STDERR_FILENO) == 1 && total > 0) {}
  void failed(const std::string& line) {
    std::lock_guard<std::mutex> lock(mutex_);
    clear();
    std::fprintf(stderr, "tessaron-convert: %s\n", line.c_str());
    show();
  }
  void noted(const std::vector<std::string>& lines) {
    std::lock_guard<std::mutex> lock(mutex_);
    clear();
    for (const std::string& line : lines) std::fprintf(stderr, "tessaron-convert: %s\n", line.c_str());
    show();
  }
  void done(const std::string& input) {
    std::lock_guard<std::mutex> lock(mutex_);
    ++done_;
    last_ = input;
    show();
  }
  void finish() {
    std::lock_guard<std::mutex> lock(mutex_);
    clear();
  }

 private:
  void clear() {
    if (progress_ && shown_) std::fputs("\r\x1b[K", stderr);
    shown_ = false;
  }
  void show() {
    if (!progress_ || done_ == 0) return;
    std::fprintf(stderr, "\r\x1b[K%zu/%zu %s", done_, total_, last_.c_str());
    std::fflush(stderr);
    shown_ = true;
  }
  std::mutex mutex_;
  std::size_t total_;
  std::size_t done_ = 0;
  std::string last_;
  bool progress_;
  bool shown_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  convert::Options options;
  if (const auto problem = convert::parseOptions(argc, argv, options)) {
    // One line, as the editor says a bad option: the usage is one --help away.
    std::fprintf(stderr, "tessaron-convert: %s (see --help)\n", problem->c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(convert::usageText(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("tessaron-convert %s\n", TESSARON_VERSION);
    return 0;
  }
  if (options.ocr && !convert::textReaderBuiltIn()) return convert::runOcrProgram(argc, argv);
  // A fault in one worker ends them all: no temporary of any is left.
  sys::removeTemporaryFilesOnSignals();
  // A closed standard output is an error of that write, not the end of the program.
  ::signal(SIGPIPE, SIG_IGN);
  if (options.stitch.on) return convert::runStitch(options);

  if (options.bundle) {
    if (const sys::Status done = convert::runBundle(options); !done) {
      std::fprintf(stderr, "tessaron-convert: %s\n", done.error().c_str());
      return 1;
    }
    return 0;
  }
  if (!options.outputDir.empty())
    if (const sys::Status made = convert::makeFolder(options.outputDir); !made) {
      std::fprintf(stderr, "tessaron-convert: %s\n", made.error().c_str());
      return 1;
    }
  convert::Report report;
  if (!options.batch.report.empty())
    if (const sys::Status opened = report.open(options.batch.report); !opened) {
      std::fprintf(stderr, "tessaron-convert: %s\n", opened.error().c_str());
      return 1;
    }
  const convert::Plan plan = convert::planJobs(options);
  Reporter reporter(plan.jobs.size());
  bool anyFailed = !plan.refused.empty();
  for (const std::string& r : plan.refused) {
    reporter.failed(r);
    const std::size_t colon = r.find(": another input");
    report.write({r.substr(0, colon), {}, "failed", r.substr(colon + 2), 0, 0, std::nullopt});
  }
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  auto work = [&]() {
    for (std::size_t i; (i = next.fetch_add(1)) < plan.jobs.size();) {
      const convert::Job& job = plan.jobs[i];
      const std::string name = job.input == "-" ? std::string("standard input") : job.input;
      if (options.batch.skipExisting && job.output != "-" &&
          (::access(job.output.c_str(), F_OK) == 0 || ::access(convert::pageName(job.output, 0).c_str(), F_OK) == 0)) {
        report.write({job.input, {job.output}, "skipped", "the output is there", 0, 0, std::nullopt});
        reporter.done(job.input);
        continue;
      }
      convert::JobNotes notes;
      const auto started = std::chrono::steady_clock::now();
      const sys::Status done = convert::runJob(options, job, &notes);
      const double milliseconds =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
      report.write({job.input, done ? notes.outputs : std::vector<std::string>{}, done ? "ok" : "failed",
                    done ? std::string() : done.error(), milliseconds, notes.pages,
                    notes.angles.empty() ? std::nullopt : std::optional<double>(notes.angles.front())});
      reporter.noted(notes.lines);
      if (notes.incomplete) failed = true;
      for (const std::string& note : notes.notes) reporter.failed(name + ": " + note);
      for (const double angle : notes.angles) {
        char line[96];
        if (angle == 0.0)
          std::snprintf(line, sizeof line, ": no clear skew, the page is left as it is");
        else
          std::snprintf(line, sizeof line, ": skew %.2f degrees (clockwise), turned straight", angle);
        reporter.failed(name + line);
      }
      if (!done) {
        failed = true;
        reporter.failed(name + ": " + done.error());
      }
      reporter.done(job.input);
    }
  };
  const std::size_t threads = std::min<std::size_t>(static_cast<std::size_t>(options.jobs), plan.jobs.size());
  if (threads <= 1) {
    work();
  } else {
    std::vector<std::thread> pool;
    for (std::size_t t = 0; t < threads; ++t) pool.emplace_back(work);
    for (std::thread& t : pool) t.join();
  }
  reporter.finish();
  return anyFailed || failed ? 1 : 0;
}
