#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/virtual_printer_page.h"

namespace host::vprint {

// Reads a printer stream byte by byte and prints it on a Sheet: Epson ESC/P
// bit-image graphics (9-pin and 24-pin) and HP PCL raster graphics. Text is not
// rendered; it only moves the print position as CR, LF and FF do.
//
// The language is told apart per command: ESC E (PCL reset), ESC & and ESC * with a
// lower-case group byte are PCL, ESC @ and ESC * with a mode byte are ESC/P. A 24-pin
// printer is assumed once a 24-dot graphics mode has been used, since ESC A, ESC 3
// and ESC J count in other units on it.
class StreamInterpreter {
 public:
  enum class Eject { formFeed, reset, pageEnd };
  // Called with every page that leaves the printer.
  using PageOut = std::function<void(PageImage&&, Eject)>;

  StreamInterpreter(Paper paper, PageOut pageOut);

  void feed(uint8_t byte);
  // The end of a job: a page with anything on it comes out.
  void endJob();

 private:
  enum class Language { unknown, escp, pcl };
  enum class State { text, escape, escE, escStar, escpParams, escpData, pclGroup, pclValue, pclData };

  void control(uint8_t byte);
  void escape(uint8_t byte);
  void escpCommand();
  void escpGraphics(uint8_t mode, const std::vector<uint8_t>& data, int columns);
  void pclParameter(uint8_t byte);
  void pclCommand(char parameter);
  void pclRow(const std::vector<uint8_t>& data);

  void advance(int64_t units);
  void ejectPage(Eject why);
  void ejectIfMarked(Eject why);
  void resetEscp();
  void resetPcl();

  Paper paper_;
  Sheet sheet_;
  PageOut pageOut_;
  Language language_ = Language::unknown;
  State state_ = State::text;

  int64_t x_ = 0, y_ = 0;  // print position, units
  int64_t pageLength_ = 0;

  // ESC/P
  bool twentyFourPin_ = false;
  int64_t lineSpacing_ = unitsPerInch / 6;
  uint8_t escCommand_ = 0;
  std::vector<uint8_t> params_;
  std::size_t paramsWanted_ = 0;
  bool untilNul_ = false;
  std::vector<uint8_t> data_;
  std::size_t dataWanted_ = 0;

  // PCL: the sequence being read and the raster state.
  uint8_t pclParameterized_ = 0, pclGroup_ = 0;
  std::string pclValue_;
  char pclDataParameter_ = 0;
  bool pclDataFinal_ = false;
  int pclResolution_ = 75;
  int pclCompression_ = 0;
  bool rasterActive_ = false;
  int64_t rasterLeft_ = 0;
  std::vector<uint8_t> seedRow_;
};

}  // namespace host::vprint
