// Writing a whole file beside its place: the old file stays until the new one is
// complete, and nothing is left behind when that fails.
#include "sys/replace_file.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include "support/test_support.h"
#include "sys/files.h"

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

// The one temporary name: hidden beside the file, named after it, new at every call.
TEST(TemporaryName, IsHiddenBesideTheFileAndNewEachTime) {
  const std::string a = sys::temporaryNameBeside("out/page.tif");
  const std::string b = sys::temporaryNameBeside("out/page.tif");
  EXPECT_EQ(a.rfind("out/.page.tif.", 0), 0u) << a;
  EXPECT_EQ(a.size(), std::string("out/.page.tif.").size() + 6) << a;
  EXPECT_NE(a, b);
  EXPECT_EQ(sys::temporaryNameBeside("page.tif").rfind(".page.tif.", 0), 0u);
}

// Replace::keep takes the name only while it is free; Replace::replace takes it always.
struct FinishCase {
  const char* name;
  bool targetExists;
  sys::Replace replace;
  sys::Sync sync;
  int error;           // what finish gives
  const char* stands;  // the target's contents afterwards
};

class FileBesideFinish : public testing::TestWithParam<FinishCase> {};

TEST_P(FileBesideFinish, TakesTheNameAsAsked) {
  const FinishCase& c = GetParam();
  testing_support::TempDir dir;
  const fs::path target = dir.path() / "page.tif";
  if (c.targetExists) std::ofstream(target) << "old";
  sys::Result<sys::FileBeside> out = sys::FileBeside::create(target.string());
  ASSERT_TRUE(out) << out.error();
  ASSERT_TRUE(sys::writeAll(out->fd(), "new", 3));
  // Until it is finished only the temporary file is there beside the target.
  EXPECT_EQ(listing(dir.path()).size(), c.targetExists ? 2u : 1u);
  EXPECT_EQ(out->finish(c.replace, c.sync), c.error);
  EXPECT_EQ(contents(target), c.stands);
  EXPECT_EQ(listing(dir.path()), std::vector<std::string>{"page.tif"});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileBesideFinish,
    testing::Values(FinishCase{"KeepTakesAFreeName", false, sys::Replace::keep, sys::Sync::none, 0, "new"},
                    FinishCase{"KeepLeavesAnExistingFile", true, sys::Replace::keep, sys::Sync::none, EEXIST, "old"},
                    FinishCase{"ReplaceTakesAnExistingName", true, sys::Replace::replace, sys::Sync::none, 0, "new"},
                    FinishCase{"DurableReplace", true, sys::Replace::replace, sys::Sync::durable, 0, "new"},
                    FinishCase{"DurableNewFile", false, sys::Replace::keep, sys::Sync::durable, 0, "new"}),
    [](const auto& p) { return std::string(p.param.name); });

// A file given up (an encoder that failed) leaves nothing, and the old file stands.
TEST(FileBeside, AbandonedLeavesNothing) {
  testing_support::TempDir dir;
  const fs::path target = dir.path() / "page.tif";
  std::ofstream(target) << "old";
  {
    sys::Result<sys::FileBeside> out = sys::FileBeside::create(target.string());
    ASSERT_TRUE(out) << out.error();
    ASSERT_TRUE(sys::writeAll(out->fd(), "half", 4));
  }
  EXPECT_EQ(listing(dir.path()), std::vector<std::string>{"page.tif"});
  EXPECT_EQ(contents(target), "old");
}

// What a signal handler removes: the files still being written, and no other.
TEST(FileBeside, RemoveTemporaryFilesTakesOnlyThoseBeingWritten) {
  testing_support::TempDir dir;
  sys::Result<sys::FileBeside> finished = sys::FileBeside::create((dir.path() / "done.tif").string());
  ASSERT_TRUE(finished);
  ASSERT_EQ(finished->finish(sys::Replace::keep, sys::Sync::none), 0);
  sys::Result<sys::FileBeside> open = sys::FileBeside::create((dir.path() / "open.tif").string());
  ASSERT_TRUE(open);
  // Moved into another Result, it stays on the list under its new place.
  sys::Result<sys::FileBeside> moved = std::move(open.value());
  ASSERT_EQ(listing(dir.path()).size(), 2u);
  sys::removeTemporaryFiles();
  EXPECT_EQ(listing(dir.path()), std::vector<std::string>{"done.tif"});
}

// A signal that ends the program, sent or a fault in any thread, first removes the
// files being written, then ends it as it would have without.
TEST(ReplaceFile, AnEndingSignalLeavesNoTemporary) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
    testing_support::TempDir dir;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      sys::removeTemporaryFilesOnSignals();
      sys::Result<sys::FileBeside> out = sys::FileBeside::create((dir.path() / "out.pdf").string());
      if (!out || listing(dir.path()).size() != 1) ::_exit(3);
      std::thread worker([signal] {
        if (signal == SIGABRT) std::abort();
        ::raise(signal);
      });
      worker.join();
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_FALSE(WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 3))
        << strsignal(signal) << ": ended with " << status;
    EXPECT_TRUE(listing(dir.path()).empty()) << strsignal(signal);
  }
}

}  // namespace
