#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/printer/virtual_printer_page_sink.h"

namespace host::vprint {

// Epson ESC/P on a page: bit-image graphics (9-pin and 24-pin), line spacing, page
// length and the horizontal moves. Text is not rendered. A 24-pin printer is assumed
// once a 24-dot graphics mode has been used, since ESC A, ESC 3 and ESC J count in
// other units on it.
class EscpInterpreter {
 public:
  explicit EscpInterpreter(PageSink& page) : page_(page) {}

  // The command byte after ESC. True while the command takes further bytes, which go
  // to feed.
  bool command(uint8_t c);
  // ESC * with the graphics mode byte that follows it.
  bool graphics(uint8_t mode);
  // A parameter or data byte of the command under way; false once it is complete.
  bool feed(uint8_t b);

  int64_t lineSpacing() const { return lineSpacing_; }
  // ESC @: the page out when it has anything on it, the settings of a new job.
  void reset();
  // The end of a job (the page has already come out).
  void endJob();

 private:
  enum class State { done, params, data };

  void run();
  void printGraphics(uint8_t mode, const std::vector<uint8_t>& data, int columns);

  PageSink& page_;
  State state_ = State::done;
  bool twentyFourPin_ = false;
  int64_t lineSpacing_ = unitsPerInch / 6;
  uint8_t command_ = 0;
  std::vector<uint8_t> params_;
  std::size_t paramsWanted_ = 0;
  bool untilNul_ = false;
  std::vector<uint8_t> data_;
  std::size_t dataWanted_ = 0;
};

}  // namespace host::vprint
