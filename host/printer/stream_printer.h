#pragma once
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pc/printer_sink.h"

namespace host {

// How long a stream printer waits for its reader.
struct StreamTiming {
  // Without progress for this long while the buffer is full, the printer is busy.
  std::chrono::milliseconds stall{3000};
  // At the end of the run: the time the rest of the stream and the command get.
  std::chrono::milliseconds finish{5000};
  // Between SIGTERM and SIGKILL for a command that does not end.
  std::chrono::milliseconds termGrace{1000};
};

// The raw printer stream into a file, a named pipe or a command's standard input,
// which never holds the program up: bytes go out without blocking, a buffer holds
// what the reader has not taken yet, and a reader that takes nothing for a while
// makes the printer busy, so that the program gives up as it does on a busy
// printer. A write that fails (disk full, the command gone) puts it off line.
class StreamPrinter final : public pc::PrinterSink {
 public:
  using Timing = StreamTiming;
  static constexpr std::size_t capacity = 64 * 1024;

  // The printer, or why the file cannot be opened or the command cannot be started. A
  // named pipe without a reader is opened when one comes.
  static sys::Result<std::unique_ptr<StreamPrinter>> toFile(const std::string& path, Timing timing = {});
  static sys::Result<std::unique_ptr<StreamPrinter>> toCommand(const std::string& command, Timing timing = {});
  ~StreamPrinter() override;

  Status status() const override;
  // Its status changes only when the buffer fills: until then it takes every byte.
  std::size_t readyBytes() const override;
  void write(uint8_t byte, uint64_t timeUs) override;
  std::size_t writeBlock(const uint8_t* bytes, const uint64_t* timesUs, std::size_t count) override;
  void idle(uint64_t timeUs) override;
  // Sends the rest, closes the stream and waits for the command, all within
  // Timing::finish; a command still running then is stopped. Fails when the stream
  // did not all arrive or the command failed or had to be stopped.
  sys::Status finish() override;

 private:
  enum class Wait { no, forRoom };
  StreamPrinter(std::string name, int fd, pid_t command, std::string fifo, Timing timing);
  bool opened();
  void drain(Wait wait);
  // Reaps the command within `grace`, else stops it; true when it ended by itself
  // with status 0.
  bool endCommand(std::chrono::steady_clock::duration grace, bool& stopped);

  std::string name_;
  int fd_;
  pid_t command_;
  std::string fifo_;  // a named pipe still waiting for its reader
  Timing timing_;
  std::vector<uint8_t> buffer_;
  std::size_t sent_ = 0;  // bytes of buffer_ already written
  bool stalled_ = false;
  bool failed_ = false;
};

}  // namespace host
