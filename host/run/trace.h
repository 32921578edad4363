#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "sys/result.h"

namespace host {

// The run's event log: one line per event, "KIND TEXT", written to the --trace file
// when there is one. Console output is gathered into one "console" line per line of
// text. The last status text is kept for the script's expect-status.
class Trace {
 public:
  Trace() = default;
  ~Trace();
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;

  // A reason when the file cannot be created.
  sys::Status open(const std::filesystem::path& file);

  void event(std::string_view kind, std::string_view text);
  void console(uint8_t ch);
  // Writes out pending console text.
  void flush();

  const std::string& lastStatus() const { return lastStatus_; }
  bool statusSeen() const { return statusSeen_; }

 private:
  void writeLine(std::string_view kind, std::string_view text);

  FILE* file_ = nullptr;
  std::string console_;
  std::string lastStatus_;
  bool statusSeen_ = false;
};

// Makes a text safe for one trace line: control characters and backslashes become
// escapes (\xNN, \\), so an event never spans lines.
std::string escapeTraceText(std::string_view text);

}  // namespace host
