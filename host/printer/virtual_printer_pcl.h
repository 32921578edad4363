#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/printer/virtual_printer_page_sink.h"

namespace host::vprint {

// HP PCL on a page: raster graphics (resolutions, the compression methods 0 to 3),
// cursor positioning, the paper size and the universal exit.
class PclInterpreter {
 public:
  explicit PclInterpreter(PageSink& page) : page_(page) {}

  // What feed made of a byte: the sequence goes on, it is complete, or the byte ends
  // a sequence that was not PCL after all and is to be read again as ordinary data.
  enum class Step { more, done, readAgain };

  // A parameterized sequence after ESC and its parameterized character; the group
  // character follows.
  void start(uint8_t parameterized);
  // ESC * with its group character.
  void startGroup(uint8_t parameterized, uint8_t group);
  Step feed(uint8_t b);

  // ESC E: the page out when it has anything on it, the settings of a new job.
  void reset();
  // The end of a job (the page has already come out).
  void endJob();

 private:
  enum class State { group, value, data };

  Step parameter(uint8_t b);
  void run(char parameter);
  void printRow(const std::vector<uint8_t>& data);

  PageSink& page_;
  State state_ = State::value;
  uint8_t parameterized_ = 0, group_ = 0;
  std::string value_;
  char dataParameter_ = 0;
  bool dataFinal_ = false;
  std::vector<uint8_t> data_;
  std::size_t dataWanted_ = 0;
  int resolution_ = 75;
  int compression_ = 0;
  bool rasterActive_ = false;
  int64_t rasterLeft_ = 0;
  std::vector<uint8_t> seedRow_;
};

}  // namespace host::vprint
