#pragma once
#include <string>
#include <vector>

#include "convert_options.h"
#include "sys/result.h"

namespace convert {

// One input and the name its output takes (pages beyond the first of a single-page
// format get -2, -3 ... before the extension, and so does the first).
struct Job {
  std::string input;
  std::string output;
};

// The jobs of the command line; an input whose output name another input already
// takes is refused here with its reason.
struct Plan {
  std::vector<Job> jobs;
  std::vector<std::string> refused;  // "INPUT: reason"
};
Plan planJobs(const Options& options);

// What a job that did its work tells beside: whole lines for standard error, and
// whether a part of the input was lost (the exit status says so).
struct JobNotes {
  std::vector<std::string> lines;
  bool incomplete = false;
};

// Reads, converts and writes one input; the reason of a failure does not name the input.
sys::Status runJob(const Options& options, const Job& job, JobNotes& notes);

}  // namespace convert
