// Writing a whole file beside its place: the old file stays until the new one is
// complete, and nothing is left behind when that fails.
#include "host/replace_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> listing(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ReplaceFile, ReplacesTheOldFileWhole) {
  testing_support::TempDir dir;
  std::ofstream(dir.path() / "job.pdf") << "an older and longer file";
  std::string error;
  ASSERT_TRUE(host::replaceFile(dir.path() / "job.pdf", "new", 3, &error)) << error;
  EXPECT_EQ(contents(dir.path() / "job.pdf"), "new");
  EXPECT_EQ(listing(dir.path()), std::vector<std::string>{"job.pdf"});
}

// Where the file cannot go, the reason names it and no temporary file stays.
struct RefusedCase {
  const char* name;
  const char* target;  // under the folder, which also holds a folder "taken"
};

class ReplaceFileRefused : public testing::TestWithParam<RefusedCase> {};

TEST_P(ReplaceFileRefused, LeavesNothingBehind) {
  testing_support::TempDir dir;
  fs::create_directory(dir.path() / "taken");
  const fs::path target = dir.path() / GetParam().target;
  std::string error;
  EXPECT_FALSE(host::replaceFile(target, "new", 3, &error));
  EXPECT_NE(error.find("cannot write " + target.string()), std::string::npos) << error;
  EXPECT_EQ(listing(dir.path()), std::vector<std::string>{"taken"});
  EXPECT_TRUE(fs::is_empty(dir.path() / "taken"));
}

INSTANTIATE_TEST_SUITE_P(Targets, ReplaceFileRefused,
                         testing::Values(RefusedCase{"NoSuchFolder", "missing/job.pdf"},
                                         RefusedCase{"AFolderOfThatName", "taken"}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
