// The --stitch command: the strips read and made line art, registered and merged, the
// result through the size and cleaning tools to its output; the places found in the
// --report (a JSON line a strip).
#include <chrono>
#include <cstdio>

#include "batch.h"
#include "convert_job.h"
#include "formats/readers.h"
#include "sys/files.h"

namespace convert {

namespace {

std::string said(const std::string& input) { return input == "-" ? std::string("standard input") : input; }

}  // namespace

int runStitch(const Options& options) {
  std::vector<formats::Picture> strips;
  for (const std::string& input : options.inputs) {
    sys::Result<std::vector<uint8_t>> bytes = sys::readFileBytes(input, formats::maxFileBytes);
    sys::Result<std::vector<formats::Picture>> read =
        bytes ? formats::readPictures(std::move(bytes.value())) : sys::Result<std::vector<formats::Picture>>(bytes.failure());
    if (!read) {
      std::fprintf(stderr, "tessaron-convert: %s: %s\n", said(input).c_str(), read.error().c_str());
      return 1;
    }
    if (read->size() != 1) {
      std::fprintf(stderr, "tessaron-convert: %s: a strip of %zu pages; give each page as a strip of its own\n",
                   said(input).c_str(), read->size());
      return 1;
    }
    formats::makeLineArt(read->front(), options.threshold, options.halftone);
    strips.push_back(std::move(read->front()));
  }
  const auto started = std::chrono::steady_clock::now();
  sys::Result<Stitched> stitched = stitchStrips(strips, options.inputs, options.stitch);
  const double milliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  if (!stitched) {
    std::fprintf(stderr, "tessaron-convert: %s\n", stitched.error().c_str());
    return 1;
  }
  if (!options.batch.report.empty()) {
    std::FILE* out = options.batch.report == "-" ? stdout : std::fopen(options.batch.report.c_str(), "a");
    if (!out) {
      std::fprintf(stderr, "tessaron-convert: cannot write the report %s\n", options.batch.report.c_str());
      return 1;
    }
    for (std::size_t i = 0; i < strips.size(); ++i) {
      const StripPlace& p = stitched->places[i];
      std::fprintf(out,
                   "{\"strip\":%s,\"x\":%.2f,\"y\":%.2f,\"angle\":%.3f,\"match\":%.4f,\"given\":%s,"
                   "\"in_output\":[%.2f,%.2f],\"milliseconds\":%.3f}\n",
                   jsonString(options.inputs[i]).c_str(), p.x, p.y, p.angle, p.match, p.given ? "true" : "false",
                   p.x + stitched->originX, p.y + stitched->originY, i == 0 ? milliseconds : 0.0);
    }
    if (out != stdout) std::fclose(out);
    else std::fflush(stdout);
  }
  std::vector<formats::Picture> pages;
  pages.push_back(std::move(stitched->picture));
  JobNotes notes;
  const sys::Status written = convertPages(options, options.output, pages, notes);
  for (const std::string& note : notes.notes) std::fprintf(stderr, "tessaron-convert: %s: %s\n", options.output.c_str(), note.c_str());
  if (!written) {
    std::fprintf(stderr, "tessaron-convert: %s: %s\n", options.output.c_str(), written.error().c_str());
    return 1;
  }
  return 0;
}

}  // namespace convert
