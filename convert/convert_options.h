#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "batch.h"
#include "doc_tools.h"
#include "stitch.h"
#include "formats/lineart.h"
#include "formats/writers.h"

namespace convert {

struct Crop {
  int x = 0, y = 0, width = 0, height = 0;
};

struct Options {
  std::vector<std::string> inputs;
  std::string output;     // the two-name form
  std::string outputDir;  // -d
  std::optional<formats::OutputFormat> format;
  std::optional<int> threshold;  // empty: automatic
  formats::Halftone halftone = formats::Halftone::threshold;
  std::optional<Crop> crop;
  formats::WriteSettings settings;
  int jobs = 1;
  bool force = false;
  DocOptions doc;  // doc_tools.h
  BatchOptions batch;  // batch.h
  StitchOptions stitch;  // stitch.h; inputs are the strips
  bool help = false;
  bool version = false;
};

// Parses the command line; on a mistake returns the reason (exit status 2).
std::optional<std::string> parseOptions(int argc, char** argv, Options& out);

const char* usageText();

}  // namespace convert
