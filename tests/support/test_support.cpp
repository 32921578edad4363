/*
 * Gives tests a temporary folder, the build's fixed paths and a comparison of frames with stored
 * PNG pictures. The comparison reads the golden file into a second frame and checks size first,
 * then pixels. Whatever differs is written out as a PNG for a person to look at.
 */
#include "support/test_support.h"

#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace testing_support {

namespace fs = std::filesystem;

TempDir::TempDir() {
  std::string pattern = (fs::temp_directory_path() / "tessaron-test-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so it needs a writable buffer with its own
  // terminating zero.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) std::abort();
  path_ = buf.data();
}

TempDir::~TempDir() {
  // With an error code remove_all reports failure without throwing a filesystem error, which must
  // not leave a destructor.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

fs::path sourceDir() { return TESSARON_SOURCE_DIR; }
fs::path buildDir() { return TESSARON_BUILD_DIR; }
fs::path dataDir() { return TESSARON_BUILD_DATA_DIR; }

namespace {

bool writePng(const fs::path& file, const pc::Frame& f) {
  FILE* fp = std::fopen(file.c_str(), "wb");
  if (!fp) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back here, so the calls below need no checks of their own.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(fp);
    return false;
  }
  png_init_io(png, fp);
  png_set_IHDR(png, info, f.width, f.height, 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Rows are packed eight pixels to a byte, leftmost in the high bit, and rounded up: 10 pixels
  // take 2 bytes. Pixel 10 is bit 0x20 of byte 1.
  std::vector<png_byte> row((f.width + 7) / 8);
  for (int y = 0; y < f.height; ++y) {
    std::fill(row.begin(), row.end(), 0);
    for (int x = 0; x < f.width; ++x)
      if (f.at(x, y)) row[x / 8] |= static_cast<png_byte>(0x80 >> (x % 8));
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Closing flushes the buffered data, so a failed write may show up only here.
  return std::fclose(fp) == 0;
}

// Has libpng convert the picture to one gray byte per pixel, then cuts at 128 to get 0 or 1. The
// frame is changed only after the whole file was read.
bool readPng(const fs::path& file, pc::Frame& f) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return false;
  image.format = PNG_FORMAT_GRAY;
  std::vector<png_byte> buf(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, buf.data(), 0, nullptr)) return false;
  f.width = static_cast<int>(image.width);
  f.height = static_cast<int>(image.height);
  f.pixels.resize(buf.size());
  for (size_t i = 0; i < buf.size(); ++i) f.pixels[i] = buf[i] >= 128 ? 1 : 0;
  return true;
}

}  // namespace

::testing::AssertionResult matchesGolden(const pc::Frame& frame, const std::string& name) {
  fs::path golden = sourceDir() / "tests" / "golden" / (name + ".png");
  pc::Frame expected;
  // The first run creates the picture but still fails, so a new golden cannot pass unnoticed.
  if (!fs::exists(golden)) {
    fs::create_directories(golden.parent_path());
    writePng(golden, frame);
    return ::testing::AssertionFailure() << "golden " << golden << " was missing and has been written";
  }
  if (!readPng(golden, expected)) return ::testing::AssertionFailure() << "cannot read " << golden;
  fs::path actual = golden.parent_path() / (name + "-actual.png");
  if (expected.width != frame.width || expected.height != frame.height) {
    writePng(actual, frame);
    return ::testing::AssertionFailure() << name << ": size " << frame.width << "x" << frame.height
                                         << ", golden " << expected.width << "x" << expected.height;
  }
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x)
      if ((frame.at(x, y) != 0) != (expected.at(x, y) != 0)) {
        writePng(actual, frame);
        return ::testing::AssertionFailure() << name << ": first difference at (" << x << ", " << y
                                             << "); wrote " << actual;
      }
  // Clears away the picture an earlier failed run may have left.
  fs::remove(actual);
  return ::testing::AssertionSuccess();
}

}  // namespace testing_support
