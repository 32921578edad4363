#pragma once
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "formats/png_read_back.h"
#include "host/printer/virtual_printer.h"
#include "support/test_support.h"

namespace vp_testing {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// A picture, one byte per pixel, 1 black.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> black;
  bool at(int x, int y) const { return black[static_cast<std::size_t>(y) * width + x]; }
};

// Shapes and noise, so that a shift, a flip or a lost row shows.
inline Picture testPicture(int width, int height) {
  Picture p{width, height, std::vector<uint8_t>(static_cast<std::size_t>(width) * height)};
  uint32_t seed = 12345;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      seed = seed * 1103515245 + 12345;
      const bool frame = x == 0 || y == 0 || x == width - 1 || y == height - 1;
      const bool block = x > width / 4 && x < width / 2 && y > height / 4 && y < height / 2;
      const bool noise = x > width / 2 && ((seed >> 16) & 3) == 0;
      p.black[static_cast<std::size_t>(y) * width + x] = frame || block || noise;
    }
  return p;
}

inline void writePbm(const fs::path& file, const Picture& p) {
  std::ofstream out(file, std::ios::binary);
  out << "P4\n" << p.width << " " << p.height << "\n";
  const int stride = (p.width + 7) / 8;
  for (int y = 0; y < p.height; ++y) {
    std::vector<char> row(static_cast<std::size_t>(stride), 0);
    for (int x = 0; x < p.width; ++x)
      if (p.at(x, y)) row[static_cast<std::size_t>(x / 8)] = static_cast<char>(row[static_cast<std::size_t>(x / 8)] | (0x80 >> (x % 8)));
    out.write(row.data(), stride);
  }
}

// What a command writes on its standard output.
inline Bytes commandOutput(const std::string& command) {
  Bytes out;
  std::FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  int c;
  while ((c = std::fgetc(p)) != EOF) out.push_back(static_cast<uint8_t>(c));
  pclose(p);
  return out;
}

inline bool haveCommand(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

inline Bytes readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Feeds a stream one byte a microsecond from startUs.
inline uint64_t feed(host::VirtualPrinter& printer, const Bytes& stream, uint64_t startUs = 0) {
  uint64_t t = startUs;
  for (uint8_t b : stream) printer.write(b, t++);
  return t;
}

inline host::vprint::Paper paper(const char* name) { return *host::vprint::paperNamed(name); }

struct Page {
  png_read_back::PngFile png;
  int dpiX() const { return png.dpiX(); }
  int dpiY() const { return png.dpiY(); }
  bool black(int x, int y) const { return png.frame.at(x, y) == 0; }
};

inline Page readPage(const fs::path& file) {
  Page p;
  std::string error;
  EXPECT_TRUE(png_read_back::readPngFile(file, p.png, &error)) << error;
  return p;
}

// Pixels where the page differs from the picture placed at (0, top of picture = row
// `from` of the picture at page row 0); the rest of the page must be white.
inline long differences(const Page& page, const Picture& pic, int from = 0) {
  long diff = 0;
  const auto& f = page.png.frame;
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x) {
      const int py = y + from;
      const bool want = x < pic.width && py >= 0 && py < pic.height && pic.at(x, py);
      if (want != page.black(x, y)) ++diff;
    }
  return diff;
}

struct InkBox {
  int left = -1, top = -1, right = -1, bottom = -1;  // inclusive; -1: no ink
  int width() const { return left < 0 ? 0 : right - left + 1; }
  int height() const { return top < 0 ? 0 : bottom - top + 1; }
};

inline InkBox inkBox(const Page& page) {
  InkBox b;
  const auto& f = page.png.frame;
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x)
      if (page.black(x, y)) {
        if (b.left < 0 || x < b.left) b.left = x;
        if (b.top < 0) b.top = y;
        b.right = std::max(b.right, x);
        b.bottom = y;
      }
  return b;
}

}  // namespace vp_testing
