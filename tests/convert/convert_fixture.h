#pragma once
// The converter run as a program, the three pages it is checked on (a text page, a
// white page, 50 % noise) and the peer tools that check it.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "formats/must.h"
#include "formats/picture.h"
#include "support/test_support.h"

namespace convert_test {

namespace fs = std::filesystem;

using testing_support::labelOf;
using testing_result::must;

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs a shell command line in `dir`, standard output and error caught; $C is the
// converter.
Outcome shell(const fs::path& dir, const std::string& command);
// The converter with the arguments (already quoted for the shell).
Outcome convertTool(const fs::path& dir, const std::string& arguments);
std::string converterPath();
bool havePeer(const std::string& tool);

// The three pages, as line art of the editor's page size.
formats::Picture textPage();
formats::Picture whitePage();
formats::Picture noisePage();
struct NamedPage {
  const char* name;
  formats::Picture (*make)();
};
extern const NamedPage threePages[3];

void writeFile(const fs::path& file, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> readFile(const fs::path& file);
// A picture read by the converter's own readers (first page), or by netpbm's raw PBM.
formats::Picture readPicture(const fs::path& file);

// Where two line-art pictures differ, as a message; empty when equal.
std::string difference(const formats::Picture& expected, const formats::Picture& actual);

}  // namespace convert_test
