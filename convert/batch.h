#pragma once
// Batches larger than a command line and than one machine: inputs from a file, a shard
// of them, outputs already made skipped (so that a run killed halfway resumes), a JSON
// line per input, and the output folder made when missing.
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sys/result.h"

namespace convert {

struct BatchOptions {
  std::string filesFrom;    // --files-from FILE|-
  bool skipExisting = false;
  int shard = 0;            // --shard K/N: the inputs whose position modulo N is K
  int shards = 1;
  std::string report;       // --report FILE
  bool keepExt = false;     // colliding output names keep the input's extension
  bool inShard(std::size_t position) const { return static_cast<int>(position % static_cast<std::size_t>(shards)) == shard; }
};

bool isBatchOption(const std::string& name, bool& takesValue);
// The problem with the option's value, or empty.
std::string parseBatchOption(const std::string& name, const std::string& value, BatchOptions& batch);
extern const char* const batchUsageText;

// The inputs of --files-from appended to `inputs`: one a line, empty lines skipped.
sys::Status readInputList(const std::string& file, std::vector<std::string>& inputs);

// Makes the output folder and the ones above it when missing.
sys::Status makeFolder(const std::string& dir);

// The --report file: one JSON line per input, each written whole and flushed, appended
// to what an earlier run of the same batch wrote.
class Report {
 public:
  struct Line {
    std::string input;
    std::vector<std::string> outputs;
    const char* status;  // ok, failed, skipped
    std::string reason;
    double milliseconds = 0;
    std::size_t pages = 0;
    std::optional<double> angle;
  };
  sys::Status open(const std::string& file);
  void write(const Line& line);
  ~Report();

 private:
  std::mutex mutex_;
  std::FILE* file_ = nullptr;
};

std::string jsonString(const std::string& text);

}  // namespace convert
