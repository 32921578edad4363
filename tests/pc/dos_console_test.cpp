/*
 * Checks the DOS calls for console, drives and the program segment prefix by their function
 * numbers. Registers go in through the fixture's call and come back as its result, while the
 * fixture's host records console output, events and how often it was polled for keys. Keys arrive
 * either from the emulated keyboard buffer or from the host during a wait, and the tests keep the
 * two apart by the poll count.
 */
#include <gtest/gtest.h>

#include "pc/dos.h"
#include "pc/dos_test_support.h"

namespace {

using dos_test::DosFixture;

constexpr uint16_t ctrlX = 0x2D18;    // scan code 2Dh, character 24
constexpr uint16_t leftKey = 0x4B00;  // extended: character 0, scan code 4Bh

// AL matters to the 0Ch calls, where it names the function to run after the flush.
pc::Registers withDl(uint8_t dl, uint8_t al = 0) {
  pc::Registers r;
  r.setDl(dl);
  r.setAl(al);
  return r;
}

TEST(DosConsole, OutputReachesTheHost) {
  DosFixture f;
  f.call(0x02, withDl('A'));
  // Function 06h writes the character in DL unless DL is FFh, which asks for input instead.
  // Character 7 is the bell, '\a' in the expected text.
  f.call(0x06, withDl(7));
  // The dollar sign ends the string for 09h, so neither it nor the text behind it is printed.
  f.putName(0, "Not enough memory.$ignored");
  pc::Registers s;
  s.ds = dos_test::dataSeg;
  s.dx = 0;
  f.call(0x09, s);
  EXPECT_EQ(f.host.console, "A\aNot enough memory.");
}

TEST(DosConsole, DirectInputDoesNotWait) {
  DosFixture f;
  // With no key waiting, 06h returns at once with the zero flag set. A cleared flag means AL holds
  // a character.
  pc::Registers none = f.call(0x06, withDl(0xFF));
  EXPECT_TRUE(none.zero());
  EXPECT_EQ(f.call(0x0B).al(), 0x00);
  f.m().keyboard().push(24, 0x2D);
  EXPECT_EQ(f.call(0x0B).al(), 0xFF);
  pc::Registers got = f.call(0x06, withDl(0xFF));
  EXPECT_FALSE(got.zero());
  EXPECT_EQ(got.al(), 24);
  EXPECT_EQ(f.host.polls, 0);
}

TEST(DosConsole, ExtendedKeyComesAsZeroThenScanCode) {
  DosFixture f;
  f.m().keyboard().push(0, 0x4B);
  f.m().keyboard().push('x', 0x2D);
  // The first read yields only the zero. The scan code stays pending and goes to the next input
  // call, even one with another function number, before the 'x' queued behind it.
  EXPECT_EQ(f.call(0x06, withDl(0xFF)).al(), 0);
  EXPECT_EQ(f.call(0x0B).al(), 0xFF);
  EXPECT_EQ(f.call(0x07).al(), 0x4B);
  EXPECT_EQ(f.call(0x08).al(), 'x');
}

TEST(DosConsole, WaitingPollsTheHost) {
  DosFixture f;
  // The buffer is empty, so 08h has to wait, and the host supplies the key on the first poll.
  f.host.keysOnPoll = {ctrlX};
  EXPECT_EQ(f.call(0x08).al(), 24);
  EXPECT_EQ(f.host.polls, 1);
  f.host.keysOnPoll = {'q'};
  EXPECT_EQ(f.call(0x01).al(), 'q');
  EXPECT_EQ(f.host.console, "q");  // 01h echoes
}

TEST(DosConsole, FlushDropsTypeAheadThenRunsTheFunction) {
  DosFixture f;
  f.m().keyboard().push(0, 0x4B);
  f.call(0x06, withDl(0xFF));  // leaves the scan code pending
  f.m().keyboard().push('a', 0x1E);
  // The flush must drop both the pending scan code 4Bh and the queued 'a'. Function 06h with DL =
  // FFh then finds nothing.
  pc::Registers r = f.call(0x0C, withDl(0xFF, 0x06));
  EXPECT_TRUE(r.zero());
  f.host.keysOnPoll = {leftKey};
  // This key comes from the poll, after the flush, so it survives and is read in two steps.
  EXPECT_EQ(f.call(0x0C, withDl(0, 0x07)).al(), 0);
  EXPECT_EQ(f.call(0x07).al(), 0x4B);
}

// The select field counts from 0 for A:, and logicalDrives is the value 0Eh returns in AL.
struct DriveCase {
  const char* label;
  std::vector<char> mapped;
  char start;
  uint8_t select;
  uint8_t logicalDrives;
  char currentAfter;
};

class DosDrives : public ::testing::TestWithParam<DriveCase> {};

TEST_P(DosDrives, SelectAndQuery) {
  const DriveCase& c = GetParam();
  testing_support::TempDir folder;
  pc::MachineConfig config;
  for (char d : c.mapped) config.drives[d] = folder.path();
  config.startDrive = c.start;
  DosFixture f(config);
  EXPECT_EQ(f.call(0x19).al(), c.start - 'A');
  EXPECT_EQ(f.call(0x0E, withDl(c.select)).al(), c.logicalDrives);
  EXPECT_EQ(f.call(0x19).al(), c.currentAfter - 'A');
  EXPECT_EQ(f.m().dos().currentDrive(), c.currentAfter);
}

// The drive count is at least 3 and otherwise reaches to the highest mapped letter, so C: and E:
// give 5. Selecting an unmapped D: or E: leaves the current drive alone, but A: can be selected
// without a folder.
INSTANTIATE_TEST_SUITE_P(Drives, DosDrives,
                         ::testing::Values(DriveCase{"AtLeastThree", {'C'}, 'C', 2, 3, 'C'},
                                           DriveCase{"BeyondTheLast", {'C'}, 'C', 4, 3, 'C'},
                                           DriveCase{"EmptyFloppyCanBeCurrent", {'C'}, 'C', 0, 3, 'A'},
                                           DriveCase{"HighestMappedCounts", {'C', 'E'}, 'C', 4, 5, 'E'},
                                           DriveCase{"GapIsNoDrive", {'C', 'E'}, 'C', 3, 5, 'C'},
                                           DriveCase{"StartOnAFloppy", {'A', 'C'}, 'A', 2, 3, 'C'}),
                         dos_test::labelOf<DriveCase>);

TEST(DosDrives, CurrentDriveNamesTheFolder) {
  testing_support::TempDir c, e;
  pc::MachineConfig config;
  config.drives['C'] = c.path();
  config.drives['E'] = e.path();
  DosFixture f(config);
  f.call(0x0E, withDl(4));
  pc::Registers h = f.nameCall(0x3C, "ON_E.TIF");
  ASSERT_FALSE(h.carry());
  EXPECT_TRUE(std::filesystem::exists(e.path() / "ON_E.TIF"));
  // Drive 0 means the current one, here E:, yet a letter in the name overrides it.
  EXPECT_EQ(*f.m().dos().resolve(0, "c:x.tif"), c.path() / "X.TIF");
  EXPECT_EQ(*f.m().dos().resolve('C', "x.tif"), c.path() / "X.TIF");
  EXPECT_FALSE(f.m().dos().resolve('D', "x.tif"));
  EXPECT_FALSE(f.m().dos().resolve(0, "..\\x.tif"));
  // 47h: every drive is at its root.
  pc::Registers dir;
  dir.ds = dos_test::dataSeg;
  dir.si = 0x300;
  // 47h counts drives from 1 and takes 0 as the current one, unlike 0Eh, where 0 is A:.
  dir.setDl(0);
  // The 'x' makes sure that the zero byte found afterwards was written by the call.
  f.m().memory().write8(dos_test::dataSeg, 0x300, 'x');
  EXPECT_FALSE(f.call(0x47, dir).carry());
  EXPECT_EQ(f.m().memory().read8(dos_test::dataSeg, 0x300), 0);
  dir.setDl(4);  // D:
  EXPECT_TRUE(f.call(0x47, dir).carry());
}

struct TailCase {
  const char* label;
  std::string commandLine;
  std::string tail;
};

class DosPsp : public ::testing::TestWithParam<TailCase> {};

TEST_P(DosPsp, CommandTail) {
  const TailCase& c = GetParam();
  pc::MachineConfig config;
  config.commandLine = c.commandLine;
  DosFixture f(config);
  const pc::Memory& mem = f.m().memory();
  const uint16_t psp = pc::layout::pspSegment;
  // The prefix begins with the bytes CDh 20h, the INT 20h instruction, read here as a
  // little-endian word.
  EXPECT_EQ(mem.read16(psp, 0), 0x20CD);
  EXPECT_EQ(mem.read16(psp, 2), pc::layout::memoryTopSegment);
  uint8_t length = mem.read8(psp, 0x80);
  std::string tail(length, '\0');
  mem.readBlock(pc::Memory::linear(psp, 0x81), tail.data(), length);
  EXPECT_EQ(tail, c.tail);
  EXPECT_EQ(mem.read8(psp, static_cast<uint16_t>(0x81 + length)), 0x0D);
  EXPECT_EQ(f.call(0x62).bx, psp);
}

// A blank is put in front unless the line already has one. The long line is cut to 126 characters,
// so its carriage return lands at 81h + 126 = FFh, the last byte of the 256-byte prefix.
INSTANTIATE_TEST_SUITE_P(Tails, DosPsp,
                         ::testing::Values(TailCase{"None", "", ""}, TailCase{"ModelAndAdapter", "1E", " 1E"},
                                           TailCase{"AlreadyBlank", " h", " h"},
                                           TailCase{"TooLong", std::string(200, 'x'),
                                                    " " + std::string(125, 'x')}),
                         dos_test::labelOf<TailCase>);

TEST(DosPsp, ExitCodesUnwind) {
  DosFixture f;
  pc::Registers r;
  r.setAl(3);
  // The exit leaves the call as an exception, so FAIL runs only if 4Ch returns.
  try {
    f.call(0x4C, r);
    FAIL();
  } catch (const pc::ProgramExit& e) {
    EXPECT_EQ(e.code, 3);
  }
  EXPECT_EQ(f.host.events.back(), "exit 3");
}

TEST(DosPsp, UnknownFunctionFails) {
  DosFixture f;
  pc::Registers r = f.call(0x5F);
  EXPECT_TRUE(r.carry());
  EXPECT_EQ(r.ax, 0x01);
  EXPECT_EQ(f.call(0x30).al(), 3);
}

}  // namespace
