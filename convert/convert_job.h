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
// With -d, every input is named (collisions found over them all, so that every shard
// names its inputs alike) and only the --shard's inputs are planned.
Plan planJobs(const Options& options);

// NAME.EXT for page n (from 0) of many: NAME-n+1.EXT. A many-page input writes its first
// page's file last, so that with it there the input is done.
std::string pageName(const std::string& output, std::size_t page);

// Reads, converts and writes one input; the reason of a failure does not name the input.
// `notes` (when given) takes what the document tools say and found.
sys::Status runJob(const Options& options, const Job& job, JobNotes* notes = nullptr);

// --stitch: the exit status.
int runStitch(const Options& options);

// The pages read (or stitched) through the size and cleaning tools, made line art and
// written to `output`.
sys::Status convertPages(const Options& options, const std::string& output, std::vector<formats::Picture>& pages,
                         JobNotes& notes);
// The same, `crop` false when the pages are the part --crop asks for already.
sys::Status convertPages(const Options& options, const std::string& output, std::vector<formats::Picture>& pages,
                         JobNotes& notes, bool crop);

}  // namespace convert
