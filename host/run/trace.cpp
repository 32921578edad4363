#include "host/run/trace.h"

#include <cerrno>
#include <cstring>

namespace host {

std::string escapeTraceText(std::string_view text) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    auto u = static_cast<unsigned char>(c);
    if (c == '\\') {
      out += "\\\\";
    } else if (u < 0x20 || u == 0x7F) {
      out += "\\x";
      out += hex[u >> 4];
      out += hex[u & 15];
    } else {
      out += c;
    }
  }
  return out;
}

Trace::~Trace() {
  flush();
  if (file_) std::fclose(file_);
}

sys::Status Trace::open(const std::filesystem::path& file) {
  FILE* f = std::fopen(file.c_str(), "w");
  if (!f) return sys::failErrno("cannot write trace " + file.string());
  if (file_) std::fclose(file_);
  file_ = f;
  return {};
}

void Trace::writeLine(std::string_view kind, std::string_view text) {
  if (!file_) return;
  std::string line(kind);
  if (!text.empty()) {
    line += ' ';
    line += escapeTraceText(text);
  }
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), file_);
  // Each line goes out at once: the trace is read after runs that may have been killed.
  std::fflush(file_);
}

void Trace::flush() {
  if (console_.empty()) return;
  std::string text;
  text.swap(console_);
  writeLine("console", text);
}

void Trace::event(std::string_view kind, std::string_view text) {
  flush();
  if (kind == "status") {
    lastStatus_ = std::string(text);
    statusSeen_ = true;
  }
  writeLine(kind, text);
}

void Trace::console(uint8_t ch) {
  if (ch == '\r' || ch == '\n') {
    flush();
    return;
  }
  console_ += static_cast<char>(ch);
}

}  // namespace host
