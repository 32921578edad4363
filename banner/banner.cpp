/*
 * Shows a start-up banner by writing straight into the frame buffer of an emulated PC. The BIOS
 * video mode picks one of two sets of constants, and that set is handed down to the drawing
 * functions, which share one formula for turning rows into addresses. The display mode has to be
 * set first, then the logo drawn, then the text, because the logo's moving copies cross rows that
 * the text later occupies.
 */
#include "banner/banner.h"

#include "banner/logo_table.h"
#include "pc/machine.h"
#include "pc/registers.h"
#include "pc/rom_font.h"

namespace banner {

namespace {

constexpr uint16_t herculesConfigPort = 0x3BF;
constexpr uint16_t herculesModePort = 0x3B8;
constexpr uint16_t herculesIndexPort = 0x3B4;
constexpr uint16_t herculesDataPort = 0x3B5;
// 6845 registers 0-11 for 720 x 348 graphics. Register 3 (sync width) is 06h.
constexpr uint8_t herculesCrtc[12] = {0x35, 0x2D, 0x2E, 0x06, 0x5B, 0x02, 0x57, 0x57, 0x02, 0x03, 0x00, 0x00};
// Through the last visible row of the fourth bank: 3 x 8192 + 87 x 90 bytes.
constexpr uint16_t herculesClearWords = 16203;

constexpr uint8_t monochromeBiosMode = 7;
constexpr uint8_t colourBannerMode = 6;

}  // namespace

const std::string_view titleText = "                  Tamber   Scan   Editor   ";
const std::string_view versionText = "                       Version 2.03    ";

// The logo spans byte columns 5 to 65. A record holds at most 60 bytes, so the last column is
// written as zero.
const BannerVariant colourVariant = {
    .segment = 0xB800, .rowsPerBank = 2, .bytesPerRow = 80, .screenRows = 200,
    .logoLeftByte = 5, .logoBytesPerRow = 61, .flyInStartRow = 160, .flyInStep = 3,
    .textByteBase = 0, .textX = 110, .titleY = 135, .versionY = 145, .noticeY = 175,
    .notice = "  Copyright (c) 2026 the Tessaron developers, free software"};

// The text x counts from byte column 5, so text starts at pixel 5 x 8 + 110 = 150.
const BannerVariant monochromeVariant = {
    .segment = 0xB000, .rowsPerBank = 4, .bytesPerRow = 90, .screenRows = 348,
    .logoLeftByte = 10, .logoBytesPerRow = 60, .flyInStartRow = 240, .flyInStep = 4,
    .textByteBase = 5, .textX = 110, .titleY = 190, .versionY = 200, .noticeY = 240,
    .notice = "   Copyright (c) 2026 the Tessaron developers, free software"};

uint16_t rowAddress(const BannerVariant& v, int y) {
  return static_cast<uint16_t>((y / v.rowsPerBank) * v.bytesPerRow + (y % v.rowsPerBank) * 8192);
}

// Function 0Fh returns the current mode in AL, so this must run before the mode is changed.
const BannerVariant& chooseVariant(pc::Machine& machine) {
  pc::Registers r;
  r.ax = 0x0F00;
  machine.interrupt(0x10, r);
  return r.al() == monochromeBiosMode ? monochromeVariant : colourVariant;
}

void setHerculesGraphics(pc::Machine& machine) {
  machine.outp(herculesConfigPort, 0x03);
  machine.outp(herculesModePort, 0x02);
  for (uint8_t reg = 0; reg < 12; ++reg) {
    // The index port selects the 6845 register that the following data write reaches, so the pair
    // must keep this order.
    machine.outp(herculesIndexPort, reg);
    machine.outp(herculesDataPort, herculesCrtc[reg]);
  }
  machine.outp(herculesModePort, 0x0A);
  for (uint16_t i = 0; i < herculesClearWords; ++i) machine.memory().write16(0xB000, static_cast<uint16_t>(i * 2), 0);
}

namespace {

// Writes W bytes at row y from the logo's left edge: the record's bytes, then zeros.
void drawRecord(pc::Machine& machine, const BannerVariant& v, int y, const uint8_t* pixels, int count) {
  const uint16_t base = static_cast<uint16_t>(rowAddress(v, y) + v.logoLeftByte);
  // Padding to the full width wipes what a longer record left on this row. A null pixels pointer
  // works with count 0, since it is then not read.
  for (int j = 0; j < v.logoBytesPerRow; ++j)
    machine.memory().write8(v.segment, static_cast<uint16_t>(base + j), j < count ? pixels[j] : 0);
}

}  // namespace

// Draws a record at the start row, then at steps upward, and last at its own row. The copies stay
// on screen until the next record overwrites them. Records at or below the start row have no
// trail.
void flyInLogo(pc::Machine& machine, const BannerVariant& v, std::span<const uint8_t> table,
               const std::function<void(int row)>& onRowDrawn) {
  std::size_t p = 0;
  int row = 0;
  // With no row drawn there is no trail to erase.
  int lastDrawn = v.flyInStartRow;
  // The count byte is read only when it lies in the table, and a record that would
  // run past the table's end is not followed. Rows below the screen are not drawn.
  while (p < table.size()) {
    ++row;
    if (row >= v.screenRows) break;
    const int count = table[p++];
    // An empty record draws nothing, but row has already advanced, so later records keep their
    // places.
    if (count == 0) continue;
    if (p + static_cast<std::size_t>(count) > table.size()) break;
    for (int y = v.flyInStartRow; y > row; y -= v.flyInStep) drawRecord(machine, v, y, &table[p], count);
    drawRecord(machine, v, row, &table[p], count);
    lastDrawn = row;
    p += static_cast<std::size_t>(count);
    if (onRowDrawn) onRowDrawn(row);
  }
  // Blanks the last record's trail. With the colour constants and a last row of 100, these are
  // rows 160, 157 and so on down to 103.
  for (int y = v.flyInStartRow; y > lastDrawn; y -= v.flyInStep) drawRecord(machine, v, y, nullptr, 0);
}

void flyInLogo(pc::Machine& machine, const BannerVariant& v) {
  flyInLogo(machine, v, std::span<const uint8_t>(logoTable, logoTableSize));
}

void putGlyphRow(pc::Machine& machine, const BannerVariant& v, int x, int y, uint8_t bits) {
  const int shift = x % 8;
  const uint16_t at = static_cast<uint16_t>(rowAddress(v, y) + v.textByteBase + x / 8);
  auto& mem = machine.memory();
  if (shift == 0) {
    mem.write8(v.segment, at, bits);
    return;
  }
  // With x = 110 the shift is 6 and keep is FCh: column 13 keeps its left six pixels and takes the
  // glyph's top two bits, and column 14 takes the other six. That second byte is replaced whole,
  // so text must be drawn from left to right.
  const uint8_t keep = static_cast<uint8_t>(0xFF << (8 - shift));
  mem.write8(v.segment, at, static_cast<uint8_t>((mem.read8(v.segment, at) & keep) | (bits >> shift)));
  mem.write8(v.segment, static_cast<uint16_t>(at + 1), static_cast<uint8_t>(bits << (8 - shift)));
}

void drawBannerText(pc::Machine& machine, const BannerVariant& v, int x, int y, std::string_view text) {
  for (std::size_t k = 0; k < text.size(); ++k) {
    // Only the ROM's lower half is there; other codes draw as blank cells.
    const auto code = static_cast<uint8_t>(text[k]);
    for (int i = 0; i < 8; ++i) {
      const uint8_t bits = code < pc::romFont::characters
                               ? machine.memory().read8(pc::romFont::segment,
                                                        static_cast<uint16_t>(pc::romFont::offset + code * 8 + i))
                               : 0;
      putGlyphRow(machine, v, x + 8 * static_cast<int>(k), y + i, bits);
    }
  }
}

void showBanner(pc::Machine& machine) {
  const BannerVariant& v = chooseVariant(machine);
  if (&v == &monochromeVariant) {
    setHerculesGraphics(machine);
  } else {
    pc::Registers r;
    r.ax = colourBannerMode;
    machine.interrupt(0x10, r);
  }
  flyInLogo(machine, v);
  drawBannerText(machine, v, v.textX, v.titleY, titleText);
  drawBannerText(machine, v, v.textX, v.versionY, versionText);
  drawBannerText(machine, v, v.textX, v.noticeY, v.notice);
}

void bannerMain(pc::Machine& machine) {
  showBanner(machine);
  pc::Registers r;
  r.ax = 0x4C00;
  machine.interrupt(0x21, r);
}

}  // namespace banner
