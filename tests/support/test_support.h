#pragma once
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "pc/frame.h"

namespace testing_support {

// A fresh temporary folder, removed when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

std::filesystem::path sourceDir();
std::filesystem::path buildDir();
std::filesystem::path dataDir();  // the generated font files

// Compares a frame with a golden 1-bit PNG under tests/golden/. A missing golden is
// written and the comparison fails; a mismatch writes NAME-actual.png beside it.
::testing::AssertionResult matchesGolden(const pc::Frame& frame, const std::string& name);

// Test names for the TEST_P tables, from each case's label.
template <class Case>
std::string labelOf(const ::testing::TestParamInfo<Case>& info) {
  return info.param.label;
}

}  // namespace testing_support
