// Whole files: what is read, what is refused and how it is said.
#include "sys/files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

TEST(WholeFile, WritesAndReadsBackEveryByte) {
  testing_support::TempDir dir;
  const std::string bytes("a\0b\xff\n", 5);
  const sys::Status written = sys::writeWholeFile(dir.path() / "f", bytes.data(), bytes.size());
  ASSERT_TRUE(written) << written.error();
  const sys::Result<std::string> read = sys::readWholeFile(dir.path() / "f");
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(*read, bytes);
  const sys::Result<std::vector<uint8_t>> asBytes = sys::readFileBytes((dir.path() / "f").string(), 5);
  ASSERT_TRUE(asBytes) << asBytes.error();
  EXPECT_EQ(std::string(asBytes->begin(), asBytes->end()), bytes);
}

// What cannot be read says why in words the converter prints after the file's name.
struct RefusedRead {
  const char* name;
  const char* file;  // in a folder that holds "folder/" and "five" (5 bytes)
  std::size_t maxBytes;
  const char* reason;
};

class ReadRefused : public testing::TestWithParam<RefusedRead> {};

TEST_P(ReadRefused, SaysWhy) {
  const RefusedRead& c = GetParam();
  testing_support::TempDir dir;
  fs::create_directory(dir.path() / "folder");
  std::ofstream(dir.path() / "five") << "12345";
  const sys::Result<std::vector<uint8_t>> read = sys::readFileBytes((dir.path() / c.file).string(), c.maxBytes);
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error(), c.reason);
}

INSTANTIATE_TEST_SUITE_P(Files, ReadRefused,
                         testing::Values(RefusedRead{"Missing", "none", 100, "No such file or directory"},
                                         RefusedRead{"AFolder", "folder", 100, "is a folder"},
                                         RefusedRead{"LargerThanAllowed", "five", 4, "the file is too large"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(WholeFile, AMissingFolderIsSaid) {
  testing_support::TempDir dir;
  const sys::Status written = sys::writeWholeFile(dir.path() / "no" / "f", "x", 1);
  ASSERT_FALSE(written);
  EXPECT_EQ(written.error(), "No such file or directory");
  const sys::Result<std::string> read = sys::readWholeFile(dir.path() / "no" / "f");
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error(), "No such file or directory");
}

// A pipe has no size: it is read to its end, and refused when longer than allowed.
TEST(WholeFile, APipeIsReadToItsEnd) {
  testing_support::TempDir dir;
  const fs::path fifo = dir.path() / "pipe";
  ASSERT_EQ(std::system(("mkfifo '" + fifo.string() + "'").c_str()), 0);
  const std::string command = "head -c 200000 /dev/zero > '" + fifo.string() + "' &";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const sys::Result<std::vector<uint8_t>> read = sys::readFileBytes(fifo.string(), 1 << 20);
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(read->size(), 200000u);
  ASSERT_EQ(std::system(command.c_str()), 0);
  const sys::Result<std::vector<uint8_t>> tooLong = sys::readFileBytes(fifo.string(), 100000);
  ASSERT_FALSE(tooLong);
  EXPECT_EQ(tooLong.error(), "the input is too large");
}

}  // namespace
