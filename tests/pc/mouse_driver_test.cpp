/*
 * Checks the int 33h mouse driver from both of its sides. Programs reach it through callMouse,
 * which loads registers and raises the interrupt; the host side moves the mouse and sets buttons
 * directly on m.mouse(). Both change one position, which the tests read back through function 3 or
 * the accessors. Nearly every test calls function 0 first, since limits, centre, ratios and the
 * hide counter start from that reset.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/bios_data.h"
#include "pc/layout.h"
#include "pc/machine.h"
#include "pc/mouse.h"

namespace {

using pc::Registers;

// The function number fills the whole of AX. The returned registers are as the interrupt left
// them, so a register the driver does not touch comes back with the value passed in.
Registers callMouse(pc::Machine& m, uint16_t fn, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
  Registers r;
  r.ax = fn;
  r.bx = bx;
  r.cx = cx;
  r.dx = dx;
  m.interrupt(0x33, r);
  return r;
}

template <typename P>
std::string caseName(const ::testing::TestParamInfo<P>& p) {
  return p.param.name;
}

pc::MachineConfig configFor(pc::AdapterKind adapter, bool mouse = true) {
  pc::MachineConfig c;
  c.adapter = adapter;
  c.mouseInstalled = mouse;
  return c;
}

// Reset takes its limits and centre from the BIOS mode in force at the time.
struct ResetCase {
  const char* name;
  pc::AdapterKind adapter;
  uint8_t mode;
  // The centre is half of the limit plus one: 719 gives 720 / 2 = 360 and 347 gives 348 / 2 = 174.
  int maxX, maxY, centreX, centreY;
};

class MouseReset : public ::testing::TestWithParam<ResetCase> {};

TEST_P(MouseReset, LimitsAndCentreFollowTheVideoMode) {
  const ResetCase& c = GetParam();
  pc::Machine m(configFor(c.adapter));
  // The mode byte is written straight into the BIOS data area, without a mode change through the
  // BIOS, and has to be there before the reset that reads it.
  m.memory().write8(pc::layout::biosDataSegment, pc::bda::videoMode, c.mode);
  Registers r = callMouse(m, 0);
  EXPECT_EQ(r.ax, 0xFFFF);
  EXPECT_EQ(r.bx, 2);
  EXPECT_EQ(m.mouse().maxX(), c.maxX);
  EXPECT_EQ(m.mouse().maxY(), c.maxY);
  r = callMouse(m, 3);
  EXPECT_EQ(r.cx, c.centreX);
  EXPECT_EQ(r.dx, c.centreY);
  EXPECT_FALSE(m.mouse().cursorVisible());
  EXPECT_EQ(m.mouse().mickeysPerEightX(), 8);
  EXPECT_EQ(m.mouse().mickeysPerEightY(), 16);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, MouseReset,
    ::testing::Values(ResetCase{"cgaMode6", pc::AdapterKind::cga, 0x06, 639, 199, 320, 100},
                      ResetCase{"herculesMode6", pc::AdapterKind::hercules, 0x06, 719, 347, 360, 174},
                      ResetCase{"egaMode10", pc::AdapterKind::ega, 0x10, 639, 349, 320, 175},
                      ResetCase{"egaMonoModeF", pc::AdapterKind::egaMono, 0x0F, 639, 349, 320, 175},
                      ResetCase{"vgaMode12", pc::AdapterKind::vga, 0x12, 639, 479, 320, 240},
                      ResetCase{"vgaMode11", pc::AdapterKind::vgaMono, 0x11, 639, 479, 320, 240},
                      ResetCase{"textMode3", pc::AdapterKind::vga, 0x03, 639, 199, 320, 100}),
    caseName<ResetCase>);

TEST(MouseDriver, AbsentDriverAnswersNotInstalledAndIgnoresCalls) {
  pc::Machine m(configFor(pc::AdapterKind::vga, false));
  EXPECT_EQ(callMouse(m, 0).ax, 0);
  // The marker values show that the call left BX and CX alone; a driver that answered would have
  // put buttons and position there.
  Registers r = callMouse(m, 3, 0x1111, 0x2222, 0x3333);
  EXPECT_EQ(r.bx, 0x1111);
  EXPECT_EQ(r.cx, 0x2222);
  callMouse(m, 1);
  EXPECT_FALSE(m.mouse().cursorVisible());
}

// Show and hide as a sequence of calls: +1 show (never above 0), -1 hide.
struct HideCase {
  const char* name;
  std::vector<uint16_t> calls;
  int counter;
};

class MouseHideCounter : public ::testing::TestWithParam<HideCase> {};

TEST_P(MouseHideCounter, CountsShowAndHide) {
  pc::Machine m(configFor(pc::AdapterKind::vga));
  callMouse(m, 0);
  // Reset leaves the counter at -1. The calls 1, 2, 2, 1 then take it through 0, -1, -2 and back
  // to -1, so the cursor is still hidden after one show.
  for (uint16_t fn : GetParam().calls) callMouse(m, fn);
  EXPECT_EQ(m.mouse().hideCounter(), GetParam().counter);
  EXPECT_EQ(m.mouse().cursorVisible(), GetParam().counter == 0);
}

INSTANTIATE_TEST_SUITE_P(Sequences, MouseHideCounter,
                         ::testing::Values(HideCase{"hiddenAfterReset", {}, -1},
                                           HideCase{"oneShow", {1}, 0},
                                           HideCase{"showNeverAboveZero", {1, 1, 1}, 0},
                                           HideCase{"twoHidesNeedTwoShows", {1, 2, 2, 1}, -1},
                                           HideCase{"hideAfterExtraShows", {1, 1, 2}, -1},
                                           HideCase{"resetHidesAgain", {1, 0}, -1}),
                         caseName<HideCase>);

TEST(MouseDriver, LimitsClipPositionAndAreSwappedWhenReversed) {
  pc::Machine m(configFor(pc::AdapterKind::vga));
  m.memory().write8(pc::layout::biosDataSegment, pc::bda::videoMode, 0x12);
  callMouse(m, 0);
  callMouse(m, 7, 0, 200, 100);  // reversed: 100..200
  callMouse(m, 8, 0, 50, 60);
  Registers r = callMouse(m, 3);
  EXPECT_EQ(r.cx, 200);  // centre 320 pulled in
  EXPECT_EQ(r.dx, 60);
  // -5 travels as FFFBh and has to be taken as signed: it is clipped to the lower limit 100, where
  // an unsigned reading would end at the upper limit 200.
  callMouse(m, 4, 0, static_cast<uint16_t>(-5), 55);
  r = callMouse(m, 3);
  EXPECT_EQ(r.cx, 100);
  EXPECT_EQ(r.dx, 55);
  m.mouse().hostMoveTo(1000, 0);
  EXPECT_EQ(m.mouse().x(), 200);
  EXPECT_EQ(m.mouse().y(), 50);
  // Motion is clipped after scaling: 1000 mickeys down are 500 pixels at the default ratio, far
  // past the limit of 60.
  m.mouse().hostMotion(-1000, 1000);
  EXPECT_EQ(m.mouse().x(), 100);
  EXPECT_EQ(m.mouse().y(), 60);
}

TEST(MouseDriver, ProgramMovesAndPullingLimitsAreCountedButHostMovesAreNot) {
  pc::Machine m(configFor(pc::AdapterKind::vga));
  callMouse(m, 0);
  // Read after the reset, so the later comparisons do not depend on what the reset itself counts.
  uint32_t before = m.mouse().programMoveCount();
  callMouse(m, 4, 0, 10, 10);
  callMouse(m, 4, 0, 20, 20);
  m.mouse().hostMoveTo(30, 30);
  // Eight mickeys are 8 pixels across but 4 down, which puts the cursor at 38, 34. That is why the
  // horizontal limits below leave it alone and the vertical ones, starting at 50, have to move it.
  m.mouse().hostMotion(8, 8);
  EXPECT_EQ(m.mouse().programMoveCount(), before + 2);
  callMouse(m, 7, 0, 0, 100);  // the cursor (38) stays inside
  EXPECT_EQ(m.mouse().programMoveCount(), before + 2);
  callMouse(m, 8, 0, 50, 60);  // pulls it down to 50
  EXPECT_EQ(m.mouse().programMoveCount(), before + 3);
}

// Host motion in mickeys becomes pixels at the ratio (mickeys per 8 pixels), with the
// fraction carried to the next motion.
struct RatioCase {
  const char* name;
  uint16_t ratioX, ratioY;  // 0: keep the default
  std::vector<int> stepsX, stepsY;
  int movedX, movedY;
};

class MouseRatio : public ::testing::TestWithParam<RatioCase> {};

TEST_P(MouseRatio, IntegratesMotionWithRemainders) {
  const RatioCase& c = GetParam();
  pc::Machine m(configFor(pc::AdapterKind::vga));
  m.memory().write8(pc::layout::biosDataSegment, pc::bda::videoMode, 0x12);
  callMouse(m, 0);
  // Function 15 sets both ratios in one call, so it is made when either is given, and a zero in
  // the other one then reaches the driver as it is.
  if (c.ratioX || c.ratioY) callMouse(m, 15, 0, c.ratioX, c.ratioY);
  int x0 = m.mouse().x(), y0 = m.mouse().y();
  // stepsX and stepsY are walked together by the length of stepsX, so both lists of a case need
  // the same length.
  for (size_t i = 0; i < c.stepsX.size(); ++i) m.mouse().hostMotion(c.stepsX[i], c.stepsY[i]);
  EXPECT_EQ(m.mouse().x() - x0, c.movedX);
  EXPECT_EQ(m.mouse().y() - y0, c.movedY);
}

// Pixels are the sum of mickeys * 8 / ratio with the fraction dropped toward zero. Five single
// steps at 16 and 32 give 2.5 and 1.25, so 2 and 1; three steps of -1 at 16 give -1.5, so -1.
// Rounding each step by itself would give 0 for the single steps.
INSTANTIATE_TEST_SUITE_P(
    Ratios, MouseRatio,
    ::testing::Values(RatioCase{"defaultIsOneToOneAcrossHalfDown", 0, 0, {8, 8}, {16, 16}, 16, 16},
                      RatioCase{"defaultVerticalHalves", 0, 0, {0, 0, 0}, {1, 1, 1}, 0, 1},
                      RatioCase{"slowedMouseCarriesFractions", 16, 32, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, 2, 1},
                      RatioCase{"slowedMouseBackwards", 16, 32, {-1, -1, -1}, {-4, -4, -4}, -1, -3},
                      RatioCase{"fastMouse", 4, 4, {3}, {-3}, 6, -6},
                      RatioCase{"zeroRatioIsIgnored", 0xFFFF, 0, {8}, {16}, 8, 8}),
    caseName<RatioCase>);

TEST(MouseDriver, MotionCountersReportSinceLastCallThenReset) {
  pc::Machine m(configFor(pc::AdapterKind::vga));
  callMouse(m, 0);
  m.mouse().hostMotion(5, -3);
  m.mouse().hostMotion(2, 0);
  Registers r = callMouse(m, 11);
  EXPECT_EQ(static_cast<int16_t>(r.cx), 7);
  EXPECT_EQ(static_cast<int16_t>(r.dx), -3);
  r = callMouse(m, 11);
  EXPECT_EQ(r.cx, 0);
  EXPECT_EQ(r.dx, 0);
  // An absolute move is motion too: the title screen waits for it.
  m.mouse().hostMoveTo(m.mouse().x() - 4, m.mouse().y() + 1);
  // Pixels are turned back into mickeys by the ratios: 4 pixels left are -4 at 8 per 8 pixels, and
  // 1 pixel down is 2 at 16 per 8.
  r = callMouse(m, 11);
  EXPECT_EQ(static_cast<int16_t>(r.cx), -4);
  EXPECT_EQ(static_cast<int16_t>(r.dx), 2);
}

TEST(MouseDriver, GraphicsCursorReadsMasksAndHotSpot) {
  pc::Machine m(configFor(pc::AdapterKind::vga));
  callMouse(m, 0);
  // Writes 32 words from 1000:0100, word i holding i * 0101h. The first 16 are the screen mask and
  // the next 16 the cursor mask, so the cursor mask starts with word 16, 1010h.
  for (int i = 0; i < 32; ++i) m.memory().write16(0x1000, static_cast<uint16_t>(0x100 + 2 * i), static_cast<uint16_t>(0x0101 * i));
  Registers r;
  r.ax = 9;
  r.bx = 8;
  // The hot spot is signed and may lie outside the image; -2 goes in as FFFEh and must come back
  // as -2.
  r.cx = static_cast<uint16_t>(-2);
  r.es = 0x1000;
  r.dx = 0x100;
  m.interrupt(0x33, r);
  const pc::CursorImage& c = m.mouse().cursor();
  EXPECT_EQ(c.hotX, 8);
  EXPECT_EQ(c.hotY, -2);
  EXPECT_EQ(c.screenMask[0], 0x0000);
  EXPECT_EQ(c.screenMask[15], 0x0F0F);
  EXPECT_EQ(c.cursorMask[0], 0x1010);
  EXPECT_EQ(c.cursorMask[15], 0x1F1F);
}

// The host may change the mouse while it is polled; the same read sees the change.
class ButtonsOnPoll : public pc::HostLink {
 public:
  int polls = 0;
  void mousePolled(pc::Machine& m) override {
    ++polls;
    m.mouse().hostButtons(polls == 1 ? pc::mouse::leftButton : 0xFF);
  }
};

TEST(MouseDriver, ReadsPollTheHostFirst) {
  ButtonsOnPoll host;
  pc::Machine m(configFor(pc::AdapterKind::vga), &host);
  callMouse(m, 0);
  EXPECT_EQ(callMouse(m, 3).bx, 1);
  EXPECT_EQ(callMouse(m, 3).bx, 3);  // only the two buttons
  callMouse(m, 11);
  callMouse(m, 1);
  // Five calls make three polls. The reset made none, or the first read would already have seen
  // the second poll's buttons.
  EXPECT_EQ(host.polls, 3);
}

}  // namespace
