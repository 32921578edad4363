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

// Reads, converts and writes one input; the reason of a failure does not name the input.
// `notes` (when given) takes what the document tools say and found.
sys::Status runJob(const Options& options, const Job& job, JobNotes* notes = nullptr);

}  // namespace convert
