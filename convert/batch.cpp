#include "batch.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace convert {

const char* const batchUsageText =
    "  --files-from FILE|-    read the inputs from FILE (one a line; '-': standard input)\n"
    "  --shard K/N            take only the inputs whose position modulo N is K (0 <= K < N)\n"
    "  --skip-existing        leave the inputs whose output is there (a batch resumes)\n"
    "  --report FILE          append one JSON line per input to FILE\n"
    "  --keep-ext             outputs whose names collide keep the input's extension\n";

bool isBatchOption(const std::string& name, bool& takesValue) {
  takesValue = name == "--files-from" || name == "--shard" || name == "--report";
  return takesValue || name == "--skip-existing" || name == "--keep-ext";
}

std::string parseBatchOption(const std::string& name, const std::string& value, BatchOptions& batch) {
  if (name == "--skip-existing") {
    batch.skipExisting = true;
  } else if (name == "--keep-ext") {
    batch.keepExt = true;
  } else if (name == "--files-from") {
    if (value.empty()) return "--files-from needs a file name";
    batch.filesFrom = value;
  } else if (name == "--report") {
    if (value.empty()) return "--report needs a file name";
    batch.report = value;
  } else if (name == "--shard") {
    const std::size_t slash = value.find('/');
    auto number = [](const std::string& t) -> long {
      if (t.empty() || t.size() > 6 || t.find_first_not_of("0123456789") != std::string::npos) return -1;
      return std::strtol(t.c_str(), nullptr, 10);
    };
    const long k = slash == std::string::npos ? -1 : number(value.substr(0, slash));
    const long n = slash == std::string::npos ? -1 : number(value.substr(slash + 1));
    if (k < 0 || n < 1 || k >= n) return "'" + value + "' is not a shard K/N (K from 0 to N - 1)";
    batch.shard = static_cast<int>(k);
    batch.shards = static_cast<int>(n);
  }
  return {};
}

sys::Status readInputList(const std::string& file, std::vector<std::string>& inputs) {
  std::ifstream named;
  if (file != "-") {
    named.open(file);
    if (!named) return sys::failErrno("cannot read the list " + file);
  }
  std::istream& in = file == "-" ? std::cin : named;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) inputs.push_back(line);
  }
  if (in.bad()) return sys::fail("cannot read the list " + file);
  return {};
}

sys::Status makeFolder(const std::string& dir) {
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error && !std::filesystem::is_directory(dir))
    return sys::fail("cannot make the folder " + dir + ": " + error.message());
  return {};
}

std::string jsonString(const std::string& text) {
  std::string out = "\"";
  for (const unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

sys::Status Report::open(const std::string& file) {
  file_ = std::fopen(file.c_str(), "a");
  if (!file_) return sys::failErrno("cannot write the report " + file);
  return {};
}

void Report::write(const Line& line) {
  if (!file_) return;
  std::string text = "{\"input\":" + jsonString(line.input) + ",\"outputs\":[";
  for (std::size_t i = 0; i < line.outputs.size(); ++i) text += (i ? "," : "") + jsonString(line.outputs[i]);
  char numbers[160];
  std::snprintf(numbers, sizeof numbers, "],\"status\":\"%s\",\"reason\":", line.status);
  text += numbers + jsonString(line.reason);
  std::snprintf(numbers, sizeof numbers, ",\"milliseconds\":%.3f,\"pages\":%zu,\"angle\":", line.milliseconds,
                line.pages);
  text += numbers;
  if (line.angle) {
    std::snprintf(numbers, sizeof numbers, "%.3f", *line.angle);
    text += numbers;
  } else {
    text += "null";
  }
  text += "}\n";
  std::lock_guard<std::mutex> lock(mutex_);
  std::fputs(text.c_str(), file_);
  std::fflush(file_);
}

Report::~Report() {
  if (file_) std::fclose(file_);
}

}  // namespace convert
