#pragma once
// Pages in far memory, an editor on a machine whose C: is a fresh folder, and
// readers of the netpbm pictures that the outside tools produce.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "display/geometry.h"
#include "display/page.h"
#include "files/row_source.h"
#include "pc/machine.h"
#include "pc/mouse.h"
#include "support/test_support.h"
#include "ui/editor.h"

namespace files_test {

using testing_support::labelOf;

// Where the tests keep WorkMemory: the same paragraph offsets as the real block.
inline tess::WorkMemory testWorkMemory() {
  tess::WorkMemory w;
  w.segment = 0x2000;
  w.reducedImage = static_cast<uint16_t>(w.segment + tess::workMemory::reducedImageOffset);
  w.undoBuffer = static_cast<uint16_t>(w.segment + tess::workMemory::undoBufferOffset);
  return w;
}

// A picture of black and white pixels, one byte each (1 white), row by row.
struct Bitmap {
  int width = 0, height = 0;
  std::vector<uint8_t> white;
  int at(int x, int y) const { return white[static_cast<size_t>(y) * width + x]; }
  bool operator==(const Bitmap&) const = default;
};

// The page, in the bank layout, as seen from outside the code under test.
class Page {
 public:
  Page(pc::Memory& memory, const tess::WorkMemory& work) : memory_(memory), work_(work) {}

  uint32_t byteAddress(int row, int column) const {
    return pc::Memory::linear(work_.segment, 0) + 0x10000u * (row / 414) + 158u * (row % 414) + column;
  }
  int pixel(int x, int y) const { return memory_.read8(byteAddress(y, x / 8)) >> (7 - x % 8) & 1; }
  void fill(uint8_t v) {
    for (int y = 0; y < 1242; ++y)
      for (int c = 0; c < 158; ++c) memory_.write8(byteAddress(y, c), v);
  }
  // Text-like noise: mostly white with runs of black of every length, so that every
  // run-length rule is met somewhere.
  void scramble(uint32_t seed = 2024) {
    for (int y = 0; y < 1242; ++y)
      for (int c = 0; c < 158; ++c) {
        seed = seed * 1103515245u + 12345u;
        const uint32_t r = seed >> 16;
        const uint8_t v = (r % 7 == 0) ? static_cast<uint8_t>(r >> 3) : (r % 5 == 0 ? 0x00 : 0xFF);
        memory_.write8(byteAddress(y, c), v);
      }
  }
  Bitmap bitmap(int x0, int y0, int w, int h) const {
    Bitmap b{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h)};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) b.white[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(pixel(x0 + x, y0 + y));
    return b;
  }
  tess::FarAddress address(int row, int column) const { return tess::pageAddress(work_, static_cast<int16_t>(row), static_cast<uint16_t>(column)); }

 private:
  pc::Memory& memory_;
  tess::WorkMemory work_;
};

// A host that keeps the trace, the status texts and the bells, and whose user
// clicks the left button at once whenever the program waits for a click.
struct RecordingHost : pc::HostLink {
  std::vector<std::string> statusTexts;
  std::vector<std::string> events;
  int bells = 0;
  int polls = 0;
  void mousePolled(pc::Machine& m) override { m.mouse().hostButtons(++polls % 2); }
  void trace(std::string_view kind, std::string_view text) override {
    events.push_back(std::string(kind) + " " + std::string(text));
    if (kind == "status") statusTexts.emplace_back(text);
  }
  void consoleOutput(uint8_t ch) override { bells += ch == 7; }
};

// An editor on VGA with the status line shown, its C: drive a fresh folder.
class EditorFixture {
 public:
  explicit EditorFixture(std::filesystem::path folder = {}) {
    pc::MachineConfig config;
    config.drives['C'] = folder.empty() ? dir.path() : folder;
    machine = std::make_unique<pc::Machine>(config, &host);
    ed = std::make_unique<tess::Editor>(*machine);
    ed->display.adapter = tess::adapterVga;
    tess::setScreenGeometry(ed->display.geometry, tess::adapterVga);
    tess::ScreenLayout& l = ed->display.layout;
    l.maxX = 639;
    l.maxY = 479;
    l.drawRight = 631;
    l.drawBottom = 461;
    ed->app.statusLineShown = 1;
    ed->display.work = testWorkMemory();
    page = std::make_unique<Page>(machine->memory(), ed->display.work);
  }
  std::filesystem::path file(std::string_view name) const { return dir.path() / std::string(name); }

  testing_support::TempDir dir;
  RecordingHost host;
  std::unique_ptr<pc::Machine> machine;
  std::unique_ptr<tess::Editor> ed;
  std::unique_ptr<Page> page;
};

inline std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
inline void writeFile(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
  std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                           static_cast<std::streamsize>(bytes.size()));
}

// Reads a netpbm picture (P4, P5 or P6) as white and black: in P4 a set bit is
// black, in P5 and P6 a full-intensity sample is white.
inline bool readNetpbm(const std::filesystem::path& p, Bitmap& out) {
  const std::string s = readFile(p);
  size_t pos = 0;
  auto token = [&]() {
    while (pos < s.size()) {
      if (s[pos] == '#') {
        while (pos < s.size() && s[pos] != '\n') ++pos;
      } else if (std::isspace(static_cast<unsigned char>(s[pos]))) {
        ++pos;
      } else {
        break;
      }
    }
    size_t start = pos;
    while (pos < s.size() && !std::isspace(static_cast<unsigned char>(s[pos]))) ++pos;
    return s.substr(start, pos - start);
  };
  const std::string magic = token();
  if (magic != "P4" && magic != "P5" && magic != "P6") return false;
  out.width = std::stoi(token());
  out.height = std::stoi(token());
  const int maxval = magic == "P4" ? 1 : std::stoi(token());
  ++pos;
  const size_t n = static_cast<size_t>(out.width) * out.height;
  out.white.assign(n, 0);
  if (magic == "P4") {
    const size_t rowBytes = (out.width + 7) / 8;
    if (s.size() < pos + rowBytes * out.height) return false;
    for (int y = 0; y < out.height; ++y)
      for (int x = 0; x < out.width; ++x)
        out.white[static_cast<size_t>(y) * out.width + x] =
            !(static_cast<uint8_t>(s[pos + y * rowBytes + x / 8]) >> (7 - x % 8) & 1);
    return true;
  }
  const size_t channels = magic == "P6" ? 3 : 1;
  if (maxval > 255 || s.size() < pos + n * channels) return false;
  for (size_t i = 0; i < n; ++i) out.white[i] = static_cast<uint8_t>(s[pos + i * channels]) == maxval;
  return true;
}

// Runs a shell command line of fixed tool names and test-made paths.
inline int run(const std::string& command) { return std::system(command.c_str()); }

inline std::string quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

}  // namespace files_test
