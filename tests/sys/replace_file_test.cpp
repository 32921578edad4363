// Writing a whole file beside its place: the old file stays until the new one is
// complete, and nothing is left behind when that fails.
#include "sys/replace_file.h"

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
  const sys::Status written = sys::replaceFile(dir.path() / "job.pdf", "new", 3);
  ASSERT_TRUE(written) << written.error();
  EXPECT_EQ(contents(dir.path() / "job.pdf"), "new");
  EXPECT_EQ(listing(dir.path()), std::vector<std::string>{"job.pdf"});
}

// Where the file cannot go, the reason names it and no temporary file stays.
struct RefusedCase {
  const char* name;
  const char* target;  // under the folder, which also holds a folder "taken"
  const char* reason;
};

class ReplaceFileRefused : public testing::TestWithParam<RefusedCase> {};

TEST_P(ReplaceFileRefused, LeavesNothingBehind) {
  testing_support::TempDir dir;
  fs::create_directory(dir.path() / "taken");
  const fs::path target = dir.path() / GetParam().target;
  const sys::Status written = sys::replaceFile(target, "new", 3);
  ASSERT_FALSE(written);
  EXPECT_EQ(written.error(), "cannot write " + target.string() + ": " + GetParam().reason);
  EXPECT_EQ(listing(dir.path()), std::vector<std::string>{"taken"});
  EXPECT_TRUE(fs::is_empty(dir.path() / "taken"));
}

INSTANTIATE_TEST_SUITE_P(Targets, ReplaceFileRefused,
                         testing::Values(RefusedCase{"NoSuchFolder", "missing/job.pdf",
                                                     "No such file or directory"},
                                         RefusedCase{"AFolderOfThatName", "taken", "Is a directory"}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
