/*
 * Checks interrupt 10h on several kinds of adapter: what a booted machine answers to the
 * identifying calls, and what a mode set changes. The tests build a machine from configFor, issue
 * calls through call or setMode, then compare the returned registers, the BIOS data area and the
 * card's own mode or rendered frame. These views can differ, because function 0Fh answers from the
 * data area while the card keeps its own mode.
 */
#include <gtest/gtest.h>

#include "pc/bios_data.h"
#include "pc/layout.h"
#include "pc/machine.h"
#include "pc/video.h"

namespace {

using pc::AdapterKind;

pc::MachineConfig configFor(AdapterKind kind) {
  pc::MachineConfig c;
  c.adapter = kind;
  return c;
}

uint8_t bdaByte(pc::Machine& m, uint16_t offset) {
  return m.memory().read8(pc::layout::biosDataSegment, offset);
}
uint16_t bdaWord(pc::Machine& m, uint16_t offset) {
  return m.memory().read16(pc::layout::biosDataSegment, offset);
}

// Takes the registers by value, so the caller's copy stays as it was and can be compared with the
// answer.
pc::Registers call(pc::Machine& m, pc::Registers r) {
  m.interrupt(0x10, r);
  return r;
}

// The mode lands in AL and AH becomes 0, the function number of a mode set. Bit 7 of the mode asks
// to keep display memory, so 92h is mode 12h without clearing.
pc::Registers setMode(pc::Machine& m, uint8_t mode) {
  pc::Registers r;
  r.ax = mode;
  return call(m, r);
}

// What a freshly booted machine answers to the calls that tell adapters apart.
struct AnswerCase {
  const char* name;
  AdapterKind kind;
  bool answersCombination;  // function 1Ah
  uint8_t displayCode;
  bool answersEgaInfo;  // function 12h, BL = 10h
  uint8_t monoBh;
  uint16_t crtPort;
  bool monoMonitor;  // 0040:0087 bit 1
  uint8_t bootMode;
};

class BiosAnswers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(BiosAnswers, PerAdapter) {
  const AnswerCase& c = GetParam();
  pc::Machine m(configFor(c.kind));

  pc::Registers in;
  in.ax = 0x1A00;
  // Recognisable values: an adapter without function 1Ah must hand AX and BX back untouched, which
  // is how a program notices that it is missing.
  in.bx = 0xBEEF;
  in.cx = 0x1234;
  pc::Registers out = call(m, in);
  if (c.answersCombination) {
    EXPECT_EQ(out.al(), 0x1A);
    EXPECT_EQ(out.bl(), c.displayCode);
  } else {
    EXPECT_EQ(out.ax, in.ax);
    EXPECT_EQ(out.bx, in.bx);
  }

  // Two different starts keep a handler that leaves CX alone from passing as one that answers with
  // the same value by chance.
  for (uint16_t start : {uint16_t{0}, uint16_t{0xFFFF}}) {
    in = {};
    in.ax = 0x1200;
    // BH starts as FFh, so the 0 or 1 expected from an answering adapter must have been written by
    // the call.
    in.bx = 0xFF10;
    in.cx = start;
    out = call(m, in);
    if (c.answersEgaInfo) {
      EXPECT_NE(out.cx, start);
      EXPECT_EQ(out.bh(), c.monoBh);
      EXPECT_EQ(out.bl(), 3);  // 256 KiB
    } else {
      EXPECT_EQ(out.cx, start);
      EXPECT_EQ(out.bx, in.bx);  // BL still 10h
    }
  }

  in = {};
  in.ax = 0x0F00;
  out = call(m, in);
  EXPECT_EQ(out.al(), c.bootMode);
  EXPECT_EQ(out.ah(), 80);
  EXPECT_EQ(out.bh(), 0);
  EXPECT_EQ(m.video().biosMode(), c.bootMode);
  EXPECT_EQ(bdaWord(m, pc::bda::crtControllerPort), c.crtPort);
  EXPECT_EQ((bdaByte(m, pc::bda::egaInfo) & pc::bda::egaInfoMonochrome) != 0, c.monoMonitor);
}

INSTANTIATE_TEST_SUITE_P(
    Adapters, BiosAnswers,
    ::testing::Values(AnswerCase{"Vga", AdapterKind::vga, true, 0x08, true, 0, 0x3D4, false, 0x03},
                      AnswerCase{"Ega", AdapterKind::ega, false, 0, true, 0, 0x3D4, false, 0x03},
                      AnswerCase{"Cga", AdapterKind::cga, false, 0, false, 0, 0x3D4, false, 0x03},
                      AnswerCase{"Hercules", AdapterKind::hercules, false, 0, false, 0, 0x3B4, false, 0x07},
                      AnswerCase{"EgaMono", AdapterKind::egaMono, false, 0, true, 1, 0x3B4, true, 0x07},
                      AnswerCase{"VgaMono", AdapterKind::vgaMono, true, 0x07, true, 1, 0x3B4, true, 0x07}),
    [](const auto& p) { return std::string(p.param.name); });

// A mode set and what it leaves in the BIOS data area and on the screen.
struct ModeCase {
  const char* name;
  AdapterKind kind;
  uint8_t requested;
  // When false, the fields below are not read: the test compares with the values saved at boot
  // instead.
  bool accepted;
  uint8_t mode;      // 0040:0049 and function 0Fh afterwards
  uint16_t crtPort;  // 0040:0063
  uint8_t egaInfo;   // 0040:0087
  int width, height;
  bool graphics;
  // Pixel height over width on a 4:3 screen: 640 x 350 gives 640 * 3 / (350 * 4) = 1.371.
  double aspect;
};

class ModeSet : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ModeSet, Effects) {
  const ModeCase& c = GetParam();
  pc::Machine m(configFor(c.kind));
  // Saved before the mode set, because a refused mode must leave all three as they were.
  const uint8_t bootMode = m.video().biosMode();
  const uint16_t bootPort = bdaWord(m, pc::bda::crtControllerPort);
  const uint8_t bootInfo = bdaByte(m, pc::bda::egaInfo);
  // A byte in every video segment, to see what the mode set clears.
  for (uint32_t a : {0xA0000u, 0xB0000u, 0xB8000u}) m.memory().write8(a, 0x5A);

  setMode(m, c.requested);

  pc::Registers q;
  q.ax = 0x0F00;
  q = call(m, q);
  if (!c.accepted) {
    EXPECT_EQ(m.video().biosMode(), bootMode);
    EXPECT_EQ(q.al(), bootMode);
    EXPECT_EQ(bdaWord(m, pc::bda::crtControllerPort), bootPort);
    EXPECT_EQ(bdaByte(m, pc::bda::egaInfo), bootInfo);
    for (uint32_t a : {0xA0000u, 0xB0000u, 0xB8000u}) EXPECT_EQ(m.memory().read8(a), 0x5A);
    return;
  }
  EXPECT_EQ(m.video().biosMode(), c.mode);
  EXPECT_EQ(q.al(), c.mode);
  EXPECT_EQ(q.ah(), 80);
  EXPECT_EQ(bdaWord(m, pc::bda::textColumns), 80);
  EXPECT_EQ(bdaWord(m, pc::bda::crtControllerPort), c.crtPort);
  EXPECT_EQ(bdaByte(m, pc::bda::egaInfo), c.egaInfo);

  pc::Frame f;
  m.video().render(f);
  EXPECT_EQ(f.width, c.width);
  EXPECT_EQ(f.height, c.height);
  EXPECT_EQ(f.graphics, c.graphics);
  EXPECT_NEAR(f.pixelAspect, c.aspect, 0.01);
  // The displayed page starts cleared: black graphics, blank text.
  for (uint8_t p : f.pixels) ASSERT_EQ(p, 0);
}

// The byte at 0040:0087 is 60h for a colour EGA or VGA, a monochrome monitor adds bit 1 to make
// 62h, and the CGA and Hercules cases have 0.
INSTANTIATE_TEST_SUITE_P(
    Modes, ModeSet,
    ::testing::Values(
        ModeCase{"VgaMode12", AdapterKind::vga, 0x12, true, 0x12, 0x3D4, 0x60, 640, 480, true, 1.0},
        ModeCase{"VgaMonoMode11", AdapterKind::vgaMono, 0x11, true, 0x11, 0x3D4, 0x62, 640, 480, true, 1.0},
        ModeCase{"EgaMode10", AdapterKind::ega, 0x10, true, 0x10, 0x3D4, 0x60, 640, 350, true, 1.371},
        ModeCase{"EgaMonoMode0F", AdapterKind::egaMono, 0x0F, true, 0x0F, 0x3B4, 0x62, 640, 350, true, 1.371},
        ModeCase{"CgaMode6", AdapterKind::cga, 0x06, true, 0x06, 0x3D4, 0x00, 640, 200, true, 2.4},
        ModeCase{"VgaMode6", AdapterKind::vga, 0x06, true, 0x06, 0x3D4, 0x60, 640, 200, true, 2.4},
        ModeCase{"VgaMode7", AdapterKind::vga, 0x07, true, 0x07, 0x3B4, 0x60, 640, 200, false, 2.4},
        ModeCase{"CgaText3", AdapterKind::cga, 0x03, true, 0x03, 0x3D4, 0x00, 640, 200, false, 2.4},
        // The motherboard BIOS sets mode 7 on a monochrome card whatever is asked.
        ModeCase{"HerculesGetsMode7", AdapterKind::hercules, 0x06, true, 0x07, 0x3B4, 0x00, 640, 200, false,
                 2.4},
        ModeCase{"EgaRefuses12", AdapterKind::ega, 0x12, false},
        ModeCase{"EgaRefusesMonoMode", AdapterKind::ega, 0x0F, false},
        ModeCase{"EgaMonoRefuses10", AdapterKind::egaMono, 0x10, false},
        ModeCase{"CgaRefuses10", AdapterKind::cga, 0x10, false},
        ModeCase{"CgaRefusesKeepFlag", AdapterKind::cga, 0x86, false},
        ModeCase{"UnknownMode", AdapterKind::vga, 0x55, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(ModeSet, KeepMemoryFlagOnVga) {
  pc::Machine m(configFor(AdapterKind::vga));
  setMode(m, 0x12);
  m.memory().write8(0xA0000, 0x80);
  setMode(m, 0x92);
  EXPECT_EQ(m.video().biosMode(), 0x12);
  EXPECT_EQ(bdaByte(m, pc::bda::videoMode), 0x12);
  // The keep flag is stripped from the mode number but recorded here: 60h with bit 7 added is E0h.
  EXPECT_EQ(bdaByte(m, pc::bda::egaInfo), 0xE0);
  pc::Frame f;
  m.video().render(f);
  // 80h lights the leftmost pixel of its byte, so this fails if the second mode set cleared
  // memory.
  EXPECT_EQ(f.at(0, 0), 1);
}

// Function 0Fh reads the BIOS data area, so a program's own mode byte (the editor
// writes 6 there for Hercules) is what it returns.
TEST(ModeSet, ReadModeFollowsDataArea) {
  pc::Machine m(configFor(AdapterKind::hercules));
  m.memory().write8(pc::layout::biosDataSegment, pc::bda::videoMode, 6);
  pc::Registers q;
  q.ax = 0x0F00;
  EXPECT_EQ(call(m, q).al(), 6);
  // The card still runs the mode it got at boot; writing the data area byte switches nothing.
  EXPECT_EQ(m.video().biosMode(), 7);
}

}  // namespace
