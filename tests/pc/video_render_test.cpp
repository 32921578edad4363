/*
 * Checks how bytes in display memory and values in card registers become the pixels of a Frame. A
 * typical test sets a mode through interrupt 10h or the Hercules ports, writes a few known bytes
 * once that set-up has cleared memory, renders, and compares the size, single pixels and the total
 * lit. Later tests follow two things the card keeps between renders: the last graphics frame,
 * which outlives a return to text, and a change count that moves with the displayed picture.
 */
#include "pc/video_render.h"

#include <gtest/gtest.h>

#include <array>
#include <numeric>

#include "pc/machine.h"
#include "pc/video.h"

namespace {

using pc::AdapterKind;

// The index is the register number, so these values go to registers 0 to 11 and the start address
// in 12 and 13 is left alone.
constexpr std::array<uint8_t, 12> graphicsCrtc = {0x35, 0x2D, 0x2E, 0x06, 0x5B, 0x02,
                                                  0x57, 0x57, 0x02, 0x03, 0x00, 0x00};

// The index port selects the register and keeps it selected, so a later read of 3B5h sees the last
// one chosen.
void writeCrtc(pc::Machine& m, uint8_t reg, uint8_t value) {
  m.outp(0x3B4, reg);
  m.outp(0x3B5, value);
}

// The 720 x 348 graphics set-up as programs write it to the card; they clear both
// pages themselves, the text left by the BIOS would show otherwise.
void programHerculesGraphics(pc::Machine& m, uint8_t config = 0x03, uint8_t mode = 0x0A) {
  // Comes first because it decides which bits of the mode port count: without bit 0 the graphics
  // bit has no effect, and without bit 1 the page bit has none.
  m.outp(0x3BF, config);
  // Graphics with the picture off while the timing registers are loaded; the default 0Ah then adds
  // bit 3 to show it.
  m.outp(0x3B8, 0x02);
  for (uint8_t r = 0; r < graphicsCrtc.size(); ++r) writeCrtc(m, r, graphicsCrtc[r]);
  m.outp(0x3B8, mode);
  m.memory().fill(0xB0000, 0, 0x10000);
}

void setMode(pc::Machine& m, uint8_t mode) {
  pc::Registers r;
  r.ax = mode;
  m.interrupt(0x10, r);
}

pc::Frame render(pc::Machine& m) {
  pc::Frame f;
  m.video().render(f);
  return f;
}

// Pixels are 0 or 1, so their sum is the number lit.
int litPixels(const pc::Frame& f) { return std::accumulate(f.pixels.begin(), f.pixels.end(), 0); }

pc::MachineConfig withAdapter(AdapterKind kind) {
  pc::MachineConfig c;
  c.adapter = kind;
  return c;
}

// One byte 81h written at an address must light exactly the first and last pixel of
// its eight, on the row the adapter's interleave puts it.
struct PixelCase {
  const char* name;
  AdapterKind kind;
  int mode;  // BIOS mode, or -1 for Hercules graphics programmed through the ports
  uint32_t address;
  int x, y;
  int width, height;
};

class Interleave : public ::testing::TestWithParam<PixelCase> {};

TEST_P(Interleave, ByteLandsOnItsRow) {
  const PixelCase& c = GetParam();
  pc::Machine m(withAdapter(c.kind));
  if (c.mode < 0) {
    programHerculesGraphics(m);
  } else {
    setMode(m, static_cast<uint8_t>(c.mode));
  }
  // Has to follow the set-up, which clears memory. The total of 2 below then shows that nothing
  // else is lit.
  m.memory().write8(c.address, 0x81);
  const pc::Frame f = render(m);
  ASSERT_EQ(f.width, c.width);
  ASSERT_EQ(f.height, c.height);
  EXPECT_TRUE(f.graphics);
  EXPECT_EQ(f.at(c.x, c.y), 1);
  EXPECT_EQ(f.at(c.x + 7, c.y), 1);
  EXPECT_EQ(litPixels(f), 2);
}

// CGA rows alternate between two banks 2000h apart, Hercules rows go round four, and modes 10h and
// 12h run straight on. Hercules row 346 is 4 * 86 + 2, so it lies in the bank at 4000h after 86
// rows of 90 bytes; its byte 89 starts at x = 89 * 8 = 712.
INSTANTIATE_TEST_SUITE_P(
    Adapters, Interleave,
    ::testing::Values(
        PixelCase{"CgaRow1InOddBank", AdapterKind::cga, 6, 0xB8000 + 0x2000, 0, 1, 640, 200},
        PixelCase{"CgaRow2BackInEvenBank", AdapterKind::cga, 6, 0xB8000 + 80, 0, 2, 640, 200},
        PixelCase{"CgaLastByte", AdapterKind::cga, 6, 0xB8000 + 0x2000 + 80 * 99 + 79, 632, 199, 640, 200},
        PixelCase{"HerculesRow3InFourthBank", AdapterKind::hercules, -1, 0xB0000 + 0x6000 + 1, 8, 3, 720,
                  348},
        PixelCase{"HerculesRow346", AdapterKind::hercules, -1, 0xB0000 + 0x4000 + 90 * 86 + 89, 712, 346, 720,
                  348},
        PixelCase{"HerculesRow347", AdapterKind::hercules, -1, 0xB0000 + 0x6000 + 90 * 86, 0, 347, 720, 348},
        PixelCase{"EgaLastRow", AdapterKind::ega, 0x10, 0xA0000 + 80 * 349, 0, 349, 640, 350},
        PixelCase{"VgaLastByte", AdapterKind::vga, 0x12, 0xA0000 + 80 * 479 + 79, 632, 479, 640, 480},
        PixelCase{"VgaCgaMode", AdapterKind::vga, 6, 0xB8000 + 0x2000 + 80, 0, 3, 640, 200}),
    [](const auto& p) { return std::string(p.param.name); });

// The picture follows what is programmed into the card, not a fixed mode.
struct HerculesCase {
  const char* name;
  uint8_t config, mode;
  int reg = -1;  // a register changed after the standard set-up
  uint8_t value = 0;
  int width, height;
  bool graphics;
  uint32_t litAddress;  // where a byte FFh shows as 8 lit pixels at (0, 0); 0: nothing lit
};

class HerculesRegisters : public ::testing::TestWithParam<HerculesCase> {};

TEST_P(HerculesRegisters, DisplayFollowsThem) {
  const HerculesCase& c = GetParam();
  pc::Machine m(withAdapter(AdapterKind::hercules));
  programHerculesGraphics(m, c.config, c.mode);
  if (c.reg >= 0) writeCrtc(m, static_cast<uint8_t>(c.reg), c.value);
  // Written after the set-up, which would clear it again.
  if (c.litAddress) m.memory().write8(c.litAddress, 0xFF);
  const pc::Frame f = render(m);
  EXPECT_EQ(f.width, c.width);
  EXPECT_EQ(f.height, c.height);
  EXPECT_EQ(f.graphics, c.graphics);
  EXPECT_EQ(litPixels(f), c.litAddress ? 8 : 0);
  if (c.litAddress) {
    EXPECT_EQ(f.at(0, 0), 1);
  }
}

// In graphics, register 1 counts units of 16 pixels (40 gives 640) and register 6 groups of 4 rows
// (50 gives 200). The start address counts words, so 10h moves the top left corner to byte 20h.
INSTANTIATE_TEST_SUITE_P(
    Programming, HerculesRegisters,
    ::testing::Values(HerculesCase{"Standard", 0x03, 0x0A, -1, 0, 720, 348, true, 0xB0000},
                      HerculesCase{"FortyColumns", 0x03, 0x0A, 1, 40, 640, 348, true, 0xB0000},
                      HerculesCase{"FewerRows", 0x03, 0x0A, 6, 50, 720, 200, true, 0xB0000},
                      HerculesCase{"StartAddress", 0x03, 0x0A, 13, 0x10, 720, 348, true, 0xB0020},
                      HerculesCase{"SecondPage", 0x03, 0x8A, -1, 0, 720, 348, true, 0xB8000},
                      HerculesCase{"SecondPageLockedOut", 0x01, 0x8A, -1, 0, 720, 348, true, 0xB0000},
                      HerculesCase{"VideoOff", 0x03, 0x02, -1, 0, 720, 348, true, 0},
                      // Without the configuration bit the card stays in text, with graphics timing.
                      HerculesCase{"GraphicsLockedOut", 0x00, 0x0A, -1, 0, 45 * 8, 64 * 8, false, 0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(HerculesRegisters, CursorRegistersReadBack) {
  pc::Machine m(withAdapter(AdapterKind::hercules));
  writeCrtc(m, 14, 0x12);
  writeCrtc(m, 1, 0x2D);
  // Selects 14 again, since writing register 1 left the index there.
  m.outp(0x3B4, 14);
  EXPECT_EQ(m.inp(0x3B5), 0x12);
  m.outp(0x3B4, 1);
  EXPECT_EQ(m.inp(0x3B5), 0);  // write-only
}

TEST(HerculesRegisters, OnlyOnHercules) {
  pc::Machine m(withAdapter(AdapterKind::vga));
  m.outp(0x3B8, 0x0A);
  // Nothing answers at this port on a colour VGA, so the read gives FFh.
  EXPECT_EQ(m.inp(0x3B5), 0xFF);
  EXPECT_FALSE(render(m).graphics);
}

TEST(Text, CellsUseRomFontAndAttribute) {
  pc::Machine m(withAdapter(AdapterKind::cga));
  // A glyph of our own in the ROM table: a left column and a top row.
  const uint8_t glyph[8] = {0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80};
  // The table holds 8 bytes per character, indexed by character code, top row first.
  m.memory().writeBlock(pc::romFontAddress + 'A' * 8, glyph, sizeof glyph);
  struct Cell {
    int row, column;
    uint8_t attribute;
  };
  const Cell cells[] = {{0, 0, 0x07}, {1, 2, 0x70}, {2, 4, 0x00}};
  for (const Cell& c : cells) {
    m.memory().write8(0xB8000 + 2 * (c.row * 80 + c.column), 'A');
    m.memory().write8(0xB8000 + 2 * (c.row * 80 + c.column) + 1, c.attribute);
  }
  const pc::Frame f = render(m);
  ASSERT_EQ(f.width, 640);
  ASSERT_EQ(f.height, 200);
  EXPECT_FALSE(f.graphics);
  EXPECT_EQ(f.at(7, 0), 1);  // normal: top row lit
  EXPECT_EQ(f.at(1, 1), 0);
  EXPECT_EQ(f.at(16, 8), 0);  // reverse: glyph dark on a lit cell
  EXPECT_EQ(f.at(17, 9), 1);
  // The glyph has 8 pixels in its top row and 7 more down the left column, 15 in all; reversed,
  // the other 49 of the 64 light up.
  EXPECT_EQ(litPixels(f), 15 + (64 - 15));  // attribute 0 stays dark
}

TEST(Text, HerculesBootsInMonochromeText) {
  pc::Machine m(withAdapter(AdapterKind::hercules));
  m.memory().writeBlock(pc::romFontAddress + 'B' * 8, "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 8);
  // Cell 81 is row 1, column 1, so its glyph starts at (8, 8). Only the character is written, so
  // the attribute left by the boot must be a visible one.
  m.memory().write8(0xB0000 + 2 * 81, 'B');
  const pc::Frame f = render(m);
  ASSERT_EQ(f.width, 640);
  ASSERT_EQ(f.height, 200);
  EXPECT_EQ(f.at(8, 8), 1);
  EXPECT_EQ(litPixels(f), 64);
}

TEST(LastGraphicsFrame, KeptAcrossReturnToText) {
  pc::Machine m(withAdapter(AdapterKind::vga));
  EXPECT_EQ(m.video().lastGraphicsFrame().width, 0);  // never in graphics yet
  setMode(m, 0x12);
  m.memory().write8(0xA0000 + 80 * 100 + 10, 0x80);
  EXPECT_EQ(m.video().lastGraphicsFrame().at(80, 100), 1);  // live while in graphics
  setMode(m, 0x03);
  EXPECT_FALSE(render(m).graphics);
  const pc::Frame& last = m.video().lastGraphicsFrame();
  ASSERT_EQ(last.width, 640);
  ASSERT_EQ(last.height, 480);
  EXPECT_TRUE(last.graphics);
  EXPECT_EQ(last.at(80, 100), 1);
  EXPECT_EQ(litPixels(last), 1);
}

TEST(LastGraphicsFrame, HerculesBiosReset) {
  pc::Machine m(withAdapter(AdapterKind::hercules));
  programHerculesGraphics(m);
  // Offset 2000h is the second bank, so the row is 4 * 10 + 1 = 41; byte 2 covers x from 16 to 23,
  // and bit 0 is its last pixel.
  m.memory().write8(0xB0000 + 0x2000 + 90 * 10 + 2, 0x01);  // pixel (23, 41)
  // No frame was asked for before this call, so the card must take its copy during the mode set,
  // before the graphics are lost.
  setMode(m, 0x06);  // as at exit: the BIOS puts the card back into text
  EXPECT_FALSE(render(m).graphics);
  const pc::Frame& last = m.video().lastGraphicsFrame();
  ASSERT_EQ(last.width, 720);
  ASSERT_EQ(last.height, 348);
  EXPECT_EQ(last.at(23, 41), 1);
  EXPECT_EQ(litPixels(last), 1);
}

TEST(ChangeCount, GrowsOnlyWhenThePictureChanges) {
  pc::Machine m(withAdapter(AdapterKind::vga));
  const pc::VideoCard& v = m.video();
  setMode(m, 0x12);
  uint64_t seen = v.changeCount();
  // Asking for the count must not move it.
  EXPECT_EQ(v.changeCount(), seen);
  struct Step {
    const char* what;
    uint32_t address;
    uint8_t value;
    bool changes;
  };
  // The order matters: each step is compared with the count after the one before, and the second
  // repeats the first to show that a write without effect is not counted. 480 rows of 80 bytes end
  // at offset 38399, the last displayed byte.
  const Step steps[] = {{"displayed byte", 0xA0000 + 500, 0x10, true},
                        {"same value again", 0xA0000 + 500, 0x10, false},
                        {"below the last row", 0xA0000 + 80 * 480, 0xFF, false},
                        {"other segment", 0xB8000, 0xFF, false},
                        {"last displayed byte", 0xA0000 + 80 * 480 - 1, 0x01, true}};
  for (const Step& s : steps) {
    m.memory().write8(s.address, s.value);
    const uint64_t now = v.changeCount();
    EXPECT_EQ(now != seen, s.changes) << s.what;
    seen = now;
  }
  setMode(m, 0x03);
  EXPECT_NE(v.changeCount(), seen);
}

TEST(ChangeCount, HerculesRegisterWrite) {
  pc::Machine m(withAdapter(AdapterKind::hercules));
  programHerculesGraphics(m);
  uint64_t seen = m.video().changeCount();
  // Moves the start address, so the picture changes although no memory was written.
  writeCrtc(m, 13, 0x01);
  EXPECT_NE(m.video().changeCount(), seen);
  m.outp(0x3B8, 0x02);  // video off: a black screen, nothing read from memory
  seen = m.video().changeCount();
  EXPECT_NE(seen, 0u);
  m.memory().write8(0xB0000, 0xFF);
  EXPECT_EQ(m.video().changeCount(), seen);
}

}  // namespace
