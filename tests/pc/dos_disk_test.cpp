/*
 * Calls interrupt 13h directly on a machine to read sectors and ask for the last status. A mapped
 * drive reads as zeros with success, and an unmapped one fails with status 80h and leaves the
 * buffer alone.
 */
#include <gtest/gtest.h>

#include "pc/dos_test_support.h"

namespace {

struct DiskCase {
  const char* label;
  std::vector<char> mapped;
  uint8_t drive;
  bool ok;
  uint8_t status;
};

class DiskBiosRead : public ::testing::TestWithParam<DiskCase> {};

// The floppy readiness test: two sectors at cylinder 6, head 0, sector 3.
TEST_P(DiskBiosRead, FloppyIsReadyWhenMapped) {
  const DiskCase& c = GetParam();
  testing_support::TempDir folder;
  pc::MachineConfig config;
  for (char d : c.mapped) config.drives[d] = folder.path();
  pc::Machine m(config);
  // The fill covers exactly two sectors of 512 bytes. Offset 1023 then shows whether the read
  // reached its end, and offset 1024 whether it went too far.
  m.memory().fill(pc::Memory::linear(0x3000, 0), 0xAA, 1024);
  pc::Registers r;
  r.ax = 0x0202;
  r.cx = 0x0603;
  // The drive number goes in DL and leaves DH, the head, at 0.
  r.dx = c.drive;
  r.es = 0x3000;
  r.bx = 0;
  m.interrupt(0x13, r);
  EXPECT_EQ(!r.carry(), c.ok);
  EXPECT_EQ(r.ah(), c.status);
  EXPECT_EQ(r.al(), c.ok ? 2 : 0);
  EXPECT_EQ(m.memory().read8(0x3000, 1023), c.ok ? 0x00 : 0xAA);
  EXPECT_EQ(m.memory().read8(0x3000, 1024), 0x00);  // nothing past the two sectors
  // Function 01h must repeat the status of the read before it.
  pc::Registers status;
  status.ax = 0x0100;
  status.dx = c.drive;
  m.interrupt(0x13, status);
  EXPECT_EQ(status.ah(), c.status);
}

// EmptyB maps A: and still fails, so each floppy answers for its own letter. Number 80h is the
// first hard disk.
INSTANTIATE_TEST_SUITE_P(Drives, DiskBiosRead,
                         ::testing::Values(DiskCase{"EmptyA", {'C'}, 0x00, false, 0x80},
                                           DiskCase{"EmptyB", {'C', 'A'}, 0x01, false, 0x80},
                                           DiskCase{"MappedA", {'A', 'C'}, 0x00, true, 0x00},
                                           DiskCase{"MappedB", {'B'}, 0x01, true, 0x00},
                                           DiskCase{"NoThirdFloppy", {'C'}, 0x02, false, 0x80},
                                           DiskCase{"HardDisk", {'C'}, 0x80, true, 0x00}),
                         dos_test::labelOf<DiskCase>);

TEST(DiskBios, RefusesAZeroCount) {
  testing_support::TempDir folder;
  pc::MachineConfig config;
  config.drives['A'] = folder.path();
  pc::Machine m(config);
  pc::Registers r;
  // AL = 0 asks for no sectors. The position, cylinder 0 and sector 1, is valid, so the count is
  // what gets refused.
  r.ax = 0x0200;
  r.cx = 0x0001;
  m.interrupt(0x13, r);
  EXPECT_TRUE(r.carry());
  EXPECT_EQ(r.ah(), 0x01);
}

}  // namespace
