/*
 * Keeps the card's registers behind four I/O ports and derives from them what the monitor shows. A
 * program selects a 6845 register through the index port and sets it through the data port; mode
 * and configuration have ports of their own. Writes that alter the picture call beforeChange_
 * before storing, so the callback still finds the old state. scanout() changes nothing and works
 * out the geometry anew at each call.
 */
#include "pc/hercules.h"

#include <algorithm>

#include "pc/machine.h"

namespace pc {
namespace {

// The 6845 keeps only this many bits of each register.
constexpr std::array<uint8_t, hercules::registerCount> registerMasks = {0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x1F,
                                                                        0x7F, 0x7F, 0x03, 0x1F, 0x7F, 0x1F,
                                                                        0x3F, 0xFF, 0x3F, 0xFF, 0x3F, 0xFF};
constexpr int firstReadable = 14;

// Beyond what a monochrome monitor can sweep; garbage timing must not make huge frames.
constexpr int maxWidth = 1024;
constexpr int maxHeight = 512;

constexpr uint32_t graphicsBankSize = 0x2000;
constexpr uint32_t textPageSize = 0x1000;
constexpr int graphicsCharPixels = 16;
constexpr int textCellPixels = 8;

}  // namespace

HerculesCard::HerculesCard(Machine& machine, std::function<void()> beforeChange)
    : machine_(machine), beforeChange_(std::move(beforeChange)) {
  PortBus& ports = machine_.ports();
  auto none = [](uint16_t) -> uint8_t { return 0xFF; };
  ports.attach(hercules::indexPort, none, [this](uint16_t, uint8_t v) { writeIndex(v); });
  ports.attach(
      hercules::dataPort, [this](uint16_t) { return readData(); },
      [this](uint16_t, uint8_t v) { writeData(v); });
  ports.attach(hercules::modePort, none, [this](uint16_t, uint8_t v) { writeMode(v); });
  ports.attach(hercules::configPort, none, [this](uint16_t, uint8_t v) { writeConfig(v); });
}

// The port handlers hold `this`, so they must leave the bus before the card is gone.
HerculesCard::~HerculesCard() {
  PortBus& ports = machine_.ports();
  for (uint16_t port : {hercules::indexPort, hercules::dataPort, hercules::modePort, hercules::configPort})
    ports.detach(port);
}

void HerculesCard::setTextMode() {
  // The BIOS turns the video off while it reprograms the controller.
  writeMode(hercules::textModeControl & ~hercules::modeVideoEnable);
  for (size_t r = 0; r < hercules::textCrtc.size(); ++r) {
    writeIndex(static_cast<uint8_t>(r));
    writeData(hercules::textCrtc[r]);
  }
  // Registers 12 and 13 hold the display start, 14 and 15 the cursor address; zero puts both at
  // the start of the page.
  for (uint8_t r = 12; r < 16; ++r) {
    writeIndex(r);
    writeData(0);
  }
  writeMode(hercules::textModeControl);
}

uint8_t HerculesCard::readData() const {
  // Registers below 14, and indexes past the last register, read as 0.
  return index_ >= firstReadable && index_ < hercules::registerCount ? crtc_[index_] : 0;
}

void HerculesCard::writeIndex(uint8_t value) { index_ = static_cast<uint8_t>(value & 0x1F); }

void HerculesCard::writeData(uint8_t value) {
  // The index keeps five bits, so it can point past the last register; such writes are dropped
  // without calling beforeChange_.
  if (index_ >= hercules::registerCount) return;
  beforeChange_();
  crtc_[index_] = value & registerMasks[index_];
}

void HerculesCard::writeMode(uint8_t value) {
  beforeChange_();
  mode_ = value;
}

void HerculesCard::writeConfig(uint8_t value) {
  beforeChange_();
  config_ = value;
}

Scanout HerculesCard::scanout() const {
  Scanout s;
  // The mode bit alone is not enough: the configuration port must permit graphics as well, and
  // likewise the second page.
  const bool graphics = (mode_ & hercules::modeGraphics) && (config_ & hercules::configAllowGraphics);
  const bool secondPage = (mode_ & hercules::modePage1) && (config_ & hercules::configAllowPage1);
  s.graphicsMode = graphics;
  s.base = secondPage ? hercules::page1 : hercules::page0;
  // The displayed counts cannot outrun the totals: past them the 6845 starts anew.
  const int columns = std::min<int>(crtc_[1], crtc_[0] + 1);
  const int rows = std::min<int>(crtc_[6], crtc_[4] + 1);
  const int lines = crtc_[9] + 1;
  // The start address counts words: 10h in register 12 and 0 in register 13 give 1000h words or
  // 2000h bytes, which the masks below wrap to 0.
  const uint32_t startBytes = 2u * ((uint32_t{crtc_[12]} << 8) | crtc_[13]);
  if (graphics) {
    // Each character clock fetches a word: 16 pixels. Scan line n of a row reads
    // bank n mod 4.
    const int shown = std::min(columns, maxWidth / graphicsCharPixels);
    s.kind = Scanout::Kind::graphics;
    s.bankSize = graphicsBankSize;
    s.banks = 4;
    s.linesPerRow = static_cast<uint8_t>(lines);
    // Taken from the unclipped count, so rows keep their true distance in memory when the shown
    // width is cut.
    s.bytesPerRow = static_cast<uint16_t>(2 * columns);
    s.start = startBytes & (graphicsBankSize - 1);
    s.width = shown * graphicsCharPixels;
    // 45 columns and 87 rows of 4 lines give 720 x 348.
    s.height = std::min(rows * lines, maxHeight);
  } else {
    s.kind = Scanout::Kind::text;
    s.bankSize = textPageSize;
    s.start = startBytes & (textPageSize - 1);
    s.columns = static_cast<uint16_t>(std::min(columns, maxWidth / textCellPixels));
    s.rows = static_cast<uint16_t>(std::min(rows, maxHeight / textCellPixels));
    s.width = s.columns * textCellPixels;
    s.height = s.rows * textCellPixels;
  }
  if (!(mode_ & hercules::modeVideoEnable) || s.width == 0 || s.height == 0) {
    Scanout blank;
    blank.graphicsMode = graphics;
    // With the video off, the blank picture keeps the programmed size; if that size is empty, it
    // falls back to a fixed one for the mode.
    blank.width = s.width > 0 && s.height > 0 ? s.width : (graphics ? 720 : 640);
    blank.height = s.width > 0 && s.height > 0 ? s.height : (graphics ? 348 : 200);
    return blank;
  }
  return s;
}

}  // namespace pc
