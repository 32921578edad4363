#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/scan/scan_sources.h"
#include "support/test_support.h"

#ifdef TESSARON_HAVE_SANE

#include <dlfcn.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// SANE's test backend keeps the read buffer of a scan cancelled in mid-frame (it does
// so for any front end). The module is kept loaded (below) so that the leak has a name.
extern "C" const char* __lsan_default_suppressions() { return "leak:libsane-test.so\n"; }
#endif

namespace {

bool inkAt(const std::vector<uint8_t>& line, int x) {
  return line[static_cast<std::size_t>(x / 8)] & (0x80 >> (x % 8));
}

// SANE's test backend alone, drawing its grid of 10 mm squares. SANE reads
// SANE_CONFIG_DIR once per process, so the folder is a fixed one in the build tree.
class SaneTestDevice : public testing::Test {
 protected:
  void SetUp() override {
    keepBackendLoaded();
    const std::filesystem::path dir = testing_support::buildDir() / "tests" / "sane-config";
    std::filesystem::create_directories(dir);
    writeWhole(dir / "dll.conf", "test\n");
    writeWhole(dir / "test.conf", "test-picture \"Grid\"\n");
    setenv("SANE_CONFIG_DIR", dir.c_str(), 1);
    if (const auto made = host::makeScanSource("sane:test", std::nullopt, 1264); !made)
      GTEST_SKIP() << "SANE's test backend is not available: " << made.error();
  }

  // Tests run side by side in processes of their own: a file is replaced whole, never
  // seen half written.
  static void writeWhole(const std::filesystem::path& file, const std::string& text) {
    const std::filesystem::path part = file.string() + "." + std::to_string(getpid());
    std::ofstream(part) << text;
    std::filesystem::rename(part, file);
  }

  // sane_exit unloads the backends; the test backend beside libsane stays.
  static void keepBackendLoaded() {
    Dl_info info{};
    void* init = dlsym(RTLD_DEFAULT, "sane_init");
    if (!init || !dladdr(init, &info) || !info.dli_fname) return;
    const std::filesystem::path backend =
        std::filesystem::path(info.dli_fname).parent_path() / "sane" / "libsane-test.so.1";
    dlopen(backend.c_str(), RTLD_NOW | RTLD_NODELETE);
  }
};

struct SaneCase {
  const char* name;
  const char* spec;
  std::optional<int> threshold;
  int headPixels;
  int squarePixels;  // 10 mm at the head's resolution
};

class SaneStrip : public SaneTestDevice, public testing::WithParamInterface<SaneCase> {};

TEST_P(SaneStrip, IsAnEndlessGridAtTheHeadsResolution) {
  const SaneCase& c = GetParam();
  const auto made = host::makeScanSource(c.spec, c.threshold, c.headPixels);
  ASSERT_TRUE(made) << made.error();
  const std::shared_ptr<pc::ScanSource>& source = *made;
  EXPECT_EQ(source->widthPixels(), c.headPixels);
  std::vector<std::vector<uint8_t>> lines;
  std::vector<uint8_t> line;
  // Longer than one frame of the hand scanner: the strip goes on.
  while (lines.size() < 4000 && source->nextLine(line)) lines.push_back(line);
  ASSERT_EQ(lines.size(), 4000u);
  const int half = c.squarePixels / 2;
  for (int x : {half, half + 2 * c.squarePixels})
    EXPECT_NE(inkAt(lines[static_cast<std::size_t>(half)], x),
              inkAt(lines[static_cast<std::size_t>(half)], x + c.squarePixels))
        << "squares alternate across, at " << x;
  EXPECT_NE(inkAt(lines[static_cast<std::size_t>(half)], half),
            inkAt(lines[static_cast<std::size_t>(half + c.squarePixels)], half))
      << "squares alternate down";
  source->rewind();
  ASSERT_TRUE(source->nextLine(line));
  EXPECT_EQ(line, lines[0]) << "a new pass scans from the top";
}

INSTANTIATE_TEST_SUITE_P(Devices, SaneStrip,
                         testing::Values(SaneCase{"lineart", "sane:test", std::nullopt, 1264, 118},
                                         SaneCase{"greyWithThreshold", "sane:test", 128, 1264, 118},
                                         SaneCase{"firstDevice", "sane:", std::nullopt, 1264, 118},
                                         SaneCase{"head200Dpi", "sane:test", std::nullopt, 840, 79}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(SaneTestDevice, AnUnknownDeviceIsAOneLineError) {
  const auto made = host::makeScanSource("sane:nosuchscanner", std::nullopt, 1264);
  ASSERT_FALSE(made) << "no error";
  const std::string& what = made.error();
  EXPECT_NE(what.find("nosuchscanner"), std::string::npos) << what;
  EXPECT_EQ(what.find('\n'), std::string::npos) << what;
}

}  // namespace

#endif
