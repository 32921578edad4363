#pragma once
#include <cstdint>

#include "host/printer/virtual_printer_escp.h"
#include "host/printer/virtual_printer_page_sink.h"
#include "host/printer/virtual_printer_pcl.h"

namespace host::vprint {

// Reads a printer stream byte by byte and hands each command to the interpreter of
// its language, both printing on one page: Epson ESC/P bit-image graphics (9-pin and
// 24-pin) and HP PCL raster graphics. Text is not rendered; it only moves the print
// position as CR, LF and FF do.
//
// The language is told apart per command: ESC E (PCL reset), ESC & and ESC * with a
// lower-case group byte are PCL, ESC @ and ESC * with a mode byte are ESC/P.
class StreamInterpreter {
 public:
  using Eject = vprint::Eject;
  using PageOut = PageSink::PageOut;

  StreamInterpreter(Paper paper, PageOut pageOut);

  void feed(uint8_t byte);
  // The end of a job: a page with anything on it comes out.
  void endJob();

 private:
  enum class State { text, escape, escE, escStar, escp, pcl };

  void control(uint8_t byte);
  void escape(uint8_t byte);

  PageSink page_;
  EscpInterpreter escp_{page_};
  PclInterpreter pcl_{page_};
  State state_ = State::text;
};

}  // namespace host::vprint
