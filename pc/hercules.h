#pragma once
#include <array>
#include <cstdint>
#include <functional>

#include "pc/video_render.h"

namespace pc {

class Machine;

// The Hercules graphics card: an MDA-compatible 6845 CRT controller plus a mode
// control and a configuration port.
//
//   port  dir  register
//   3B4h  out  6845 index
//   3B5h  i/o  6845 data (R14-R17 read back; the others are write-only and read 0)
//   3B8h  out  mode control: bit 1 graphics, bit 3 video enable, bit 5 blink,
//              bit 7 page 1 (B800h instead of B000h)
//   3BFh  out  configuration: bit 0 allows graphics, bit 1 allows page 1
//
//   6845  register
//   R0    horizontal total (character clocks - 1)
//   R1    horizontal displayed (characters; 16 pixels each in graphics)
//   R4    vertical total (character rows - 1)
//   R6    vertical displayed (character rows)
//   R9    maximum scan line (scan lines per character row - 1)
//   R12/13 start address (words), high byte first
namespace hercules {

constexpr uint16_t indexPort = 0x3B4;
constexpr uint16_t dataPort = 0x3B5;
constexpr uint16_t modePort = 0x3B8;
constexpr uint16_t configPort = 0x3BF;

constexpr uint8_t modeGraphics = 0x02;
constexpr uint8_t modeVideoEnable = 0x08;
constexpr uint8_t modeBlink = 0x20;
constexpr uint8_t modePage1 = 0x80;
constexpr uint8_t configAllowGraphics = 0x01;
constexpr uint8_t configAllowPage1 = 0x02;

constexpr uint32_t page0 = 0xB0000;
constexpr uint32_t page1 = 0xB8000;

constexpr int registerCount = 18;
// What the motherboard BIOS programs for mode 7 (80 x 25 text).
constexpr uint8_t textModeControl = 0x29;
constexpr std::array<uint8_t, 12> textCrtc = {0x61, 0x50, 0x52, 0x0F, 0x19, 0x06,
                                              0x19, 0x19, 0x02, 0x0D, 0x0B, 0x0C};

}  // namespace hercules

class HerculesCard {
 public:
  // beforeChange runs ahead of every register write that may alter the picture, so
  // that the owner can keep what was on the screen.
  HerculesCard(Machine& machine, std::function<void()> beforeChange);
  ~HerculesCard();
  HerculesCard(const HerculesCard&) = delete;
  HerculesCard& operator=(const HerculesCard&) = delete;

  // The BIOS mode set for mode 7: registers only; the caller clears the memory.
  void setTextMode();

  uint8_t modeControl() const { return mode_; }
  uint8_t configuration() const { return config_; }
  uint8_t crtc(int index) const { return crtc_[index]; }

  // What the programmed registers put on the monitor.
  Scanout scanout() const;

 private:
  uint8_t readData() const;
  void writeIndex(uint8_t value);
  void writeData(uint8_t value);
  void writeMode(uint8_t value);
  void writeConfig(uint8_t value);

  Machine& machine_;
  std::function<void()> beforeChange_;
  uint8_t index_ = 0;
  uint8_t mode_ = 0;
  // Power-on state: graphics and page 1 locked out, as on the real card.
  uint8_t config_ = 0;
  std::array<uint8_t, hercules::registerCount> crtc_{};
};

}  // namespace pc
