#pragma once
// A fresh machine with one adapter's screen addressing set up, and a reader of the
// screen that follows the adapter's memory layout independently of the code under test.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "display/display.h"
#include "display/geometry.h"
#include "pc/config.h"
#include "pc/frame.h"
#include "pc/machine.h"

namespace testing_support {

struct AdapterCase {
  const char* name;
  pc::AdapterKind kind;
  uint16_t adapter;
  int16_t maxX, maxY;
};

inline const AdapterCase kAdapters[] = {
    {"Vga", pc::AdapterKind::vga, tess::adapterVga, 639, 479},
    {"Ega", pc::AdapterKind::ega, tess::adapterEga, 639, 349},
    {"Cga", pc::AdapterKind::cga, tess::adapterCga, 639, 199},
    {"Hercules", pc::AdapterKind::hercules, tess::adapterHercules, 719, 346},
};

inline std::string adapterName(const ::testing::TestParamInfo<AdapterCase>& info) { return info.param.name; }

// The screen regions of a screen of maxX x maxY with the status line shown.
inline void setLayout(tess::ScreenLayout& l, int16_t maxX, int16_t maxY) {
  l.maxX = maxX;
  l.maxY = maxY;
  l.drawLeft = 8;
  l.drawTop = 40;
  l.drawRight = static_cast<int16_t>(maxX - 8);
  l.drawBottom = static_cast<int16_t>(maxY - 18);
  l.readoutLeft = static_cast<int16_t>(maxX - 61);
  l.iconBarLeft = static_cast<int16_t>(maxX / 2 - 209);
  l.iconBarRight = static_cast<int16_t>(l.iconBarLeft + 457);
}

// State is what the routines under test take: tess::Display for the display layer's
// own, tess::Editor (support/editor_screen.h) above it.
template <class State>
class BasicScreen {
 public:
  explicit BasicScreen(const AdapterCase& a, pc::MachineConfig config = {}, pc::HostLink* host = nullptr)
      : adapterCase_(a),
        machine_(std::make_unique<pc::Machine>(withAdapter(config, a.kind), host)),
        ed_(*machine_) {
    ed_.display.adapter = a.adapter;
    tess::setScreenGeometry(ed_.display.geometry, a.adapter);
    setLayout(ed_.display.layout, a.maxX, a.maxY);
    ed_.display.work.undoBuffer = 0x5000;
    fill(0xFF);
  }

  State& ed() { return ed_; }
  pc::Machine& machine() { return *machine_; }
  int width() const { return adapterCase_.maxX + 1; }
  int height() const { return adapterCase_.maxY + 1; }

  // The screen byte holding pixel (x, y), from the Part's address formulas.
  uint32_t address(int x, int y) const {
    uint32_t offset = 0;
    switch (adapterCase_.adapter) {
      case tess::adapterCga:
        offset = 0x2000u * (y % 2) + 80u * (y / 2) + x / 8;
        return 0xB8000u + offset;
      case tess::adapterHercules:
        offset = 0x2000u * (y % 4) + 90u * (y / 4) + x / 8;
        return 0xB0000u + offset;
      default:
        return 0xA0000u + 80u * y + x / 8;
    }
  }
  int pixel(int x, int y) const { return machine_->memory().read8(address(x, y)) >> (7 - x % 8) & 1; }
  void setPixel(int x, int y, int v) {
    const uint32_t a = address(x, y);
    const auto bit = static_cast<uint8_t>(0x80 >> (x % 8));
    const uint8_t b = machine_->memory().read8(a);
    machine_->memory().write8(a, static_cast<uint8_t>(v ? b | bit : b & ~bit));
  }
  void fill(uint8_t value) {
    for (int y = 0; y < height(); ++y)
      for (int x = 0; x < width(); x += 8) machine_->memory().write8(address(x, y), value);
  }
  // A deterministic busy picture, so that copies show every misplaced pixel.
  void scramble(uint32_t seed = 12345) {
    for (int y = 0; y < height(); ++y)
      for (int x = 0; x < width(); x += 8) {
        seed = seed * 1103515245u + 12345u;
        machine_->memory().write8(address(x, y), static_cast<uint8_t>(seed >> 16));
      }
  }

  pc::Frame frame(int x0, int y0, int w, int h) const {
    pc::Frame f;
    f.width = w;
    f.height = h;
    f.graphics = true;
    f.pixels.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        f.pixels[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(pixel(x0 + x, y0 + y));
    return f;
  }
  pc::Frame frame() const { return frame(0, 0, width(), height()); }

  // Row y from x0 as '#' (black) and '.' (white).
  std::string row(int x0, int y, int n) const {
    std::string s;
    for (int x = x0; x < x0 + n; ++x) s += pixel(x, y) ? '.' : '#';
    return s;
  }

 private:
  static pc::MachineConfig withAdapter(pc::MachineConfig c, pc::AdapterKind kind) {
    c.adapter = kind;
    return c;
  }
  AdapterCase adapterCase_;
  std::unique_ptr<pc::Machine> machine_;
  State ed_;
};

using Screen = BasicScreen<tess::Display>;

}  // namespace testing_support
