/*
 * Checks the DOS memory calls 48h (allocate), 49h (release) and 4Ah (resize) on arenas of chosen
 * size. Sizes and addresses are in paragraphs of 16 bytes. Each block has a one-paragraph MCB just
 * before it, which explains the extra 1 in many expected values. A refused call sets carry, puts
 * the error in AX and, when space is short, the largest possible size in BX.
 */
#include <gtest/gtest.h>

#include "pc/dos_errors.h"
#include "pc/dos_test_support.h"
#include "pc/machine.h"

namespace {

using dos_test::DosFixture;

pc::MachineConfig withMemory(uint32_t kb) {
  pc::MachineConfig c;
  // With 0 the arena is not empty: the cases below get the same 7FFFh paragraphs from 0 as from
  // 1000.
  c.freeMemoryKb = kb;
  return c;
}

struct ArenaCase {
  const char* label;
  uint32_t freeKb;
  uint16_t request;  // paragraphs
  bool granted;
  uint16_t largest;  // BX after a refusal
};

class DosArenaSize : public ::testing::TestWithParam<ArenaCase> {};

TEST_P(DosArenaSize, GrantsWhatTheFreeMemoryHolds) {
  const ArenaCase& c = GetParam();
  DosFixture f(withMemory(c.freeKb));
  pc::Registers in;
  in.bx = c.request;
  pc::Registers r = f.call(0x48, in);
  EXPECT_EQ(!r.carry(), c.granted);
  if (c.granted) {
    // The first MCB takes firstFreeSegment itself, so the usable part starts one paragraph later.
    EXPECT_EQ(r.ax, pc::layout::firstFreeSegment + 1);
  } else {
    EXPECT_EQ(r.ax, pc::dosError::insufficientMemory);
    EXPECT_EQ(r.bx, c.largest);
  }
}

// One kilobyte is 64 paragraphs: 352 * 64 is exactly 5800h, while 351 * 64 is 57C0h and falls
// short. The first block's MCB is not counted against the free size.
INSTANTIATE_TEST_SUITE_P(Arena, DosArenaSize,
                         ::testing::Values(ArenaCase{"AllOfIt", 0, 0x5800, true, 0},
                                           ArenaCase{"AskingForEverything", 0, 0xFFFF, false, 0x7FFF},
                                           ArenaCase{"ExactlyEnough", 352, 0x5800, true, 0},
                                           ArenaCase{"OneKilobyteShort", 351, 0x5800, false, 351 * 64},
                                           ArenaCase{"MoreThanThereIs", 1000, 0xFFFF, false, 0x7FFF}),
                         dos_test::labelOf<ArenaCase>);

class DosArena : public ::testing::Test {
 protected:
  DosFixture f{withMemory(64)};  // 1000h paragraphs

  pc::Registers allocate(uint16_t paragraphs) {
    pc::Registers r;
    r.bx = paragraphs;
    return f.call(0x48, r);
  }
  pc::Registers release(uint16_t segment) {
    pc::Registers r;
    r.es = segment;
    return f.call(0x49, r);
  }
  pc::Registers resize(uint16_t segment, uint16_t paragraphs) {
    pc::Registers r;
    r.es = segment;
    r.bx = paragraphs;
    return f.call(0x4A, r);
  }
  // Relies on the refusal: FFFFh paragraphs are more than the arena has, so BX comes back with the
  // largest free block.
  uint16_t largest() { return allocate(0xFFFF).bx; }
};

TEST_F(DosArena, FreedBlocksAreReusedAndMerged) {
  uint16_t a = allocate(0x100).ax;
  uint16_t b = allocate(0x100).ax;
  uint16_t c = allocate(0x100).ax;
  EXPECT_EQ(b, a + 0x101);  // each block follows the previous one's MCB
  // Each block costs its 100h paragraphs and one MCB, which leaves 1000h - 303h = CFDh.
  EXPECT_EQ(largest(), 0x1000 - 3 * 0x101);
  ASSERT_FALSE(release(b).carry());
  EXPECT_EQ(allocate(0x80).ax, b);  // first fit takes the hole
  ASSERT_FALSE(release(b).carry());
  // a joins the hole after it, then c joins free space on both sides. A missed merge would leave
  // an MCB behind and make the final size less than 1000h.
  ASSERT_FALSE(release(a).carry());
  ASSERT_FALSE(release(c).carry());
  EXPECT_EQ(largest(), 0x1000);  // everything merged back into one block
}

TEST_F(DosArena, ReleaseRefusesWhatWasNotAllocated) {
  uint16_t a = allocate(0x10).ax;
  // a + 1 lies inside the block, and only the segment that 48h returned names it.
  EXPECT_EQ(release(a + 1).ax, pc::dosError::invalidBlock);
  ASSERT_FALSE(release(a).carry());
  pc::Registers again = release(a);
  EXPECT_TRUE(again.carry());
  EXPECT_EQ(again.ax, pc::dosError::invalidBlock);
}

TEST_F(DosArena, ResizeGrowsIntoFreeSpaceOnly) {
  uint16_t a = allocate(0x100).ax;
  uint16_t b = allocate(0x100).ax;
  // Blocked by b: BX tells the most a may have.
  pc::Registers grow = resize(a, 0x200);
  EXPECT_TRUE(grow.carry());
  EXPECT_EQ(grow.ax, pc::dosError::insufficientMemory);
  // The MCB of b directly follows a, so a can have no more than its present 100h.
  EXPECT_EQ(grow.bx, 0x100);
  ASSERT_FALSE(release(b).carry());
  EXPECT_FALSE(resize(a, 0x200).carry());
  EXPECT_FALSE(resize(a, 0x40).carry());  // shrinking frees the rest
  // a keeps 40h paragraphs and the free rest needs one for its own MCB.
  EXPECT_EQ(largest(), 0x1000 - 0x41);
  EXPECT_EQ(resize(a + 5, 0x10).ax, pc::dosError::invalidBlock);
}

TEST_F(DosArena, ChainIsVisibleInMemory) {
  uint16_t a = allocate(0x20).ax;
  const pc::Memory& mem = f.m().memory();
  // An MCB holds a mark at byte 0 ('M' when more follow, 'Z' for the last), the owner at 1 and the
  // size at 3.
  EXPECT_EQ(mem.read8(a - 1, 0), 'M');
  EXPECT_EQ(mem.read16(a - 1, 1), pc::layout::pspSegment);
  EXPECT_EQ(mem.read16(a - 1, 3), 0x20);
  // The paragraph just past the block holds the next MCB; owner 0 marks it as free.
  uint16_t rest = a + 0x20;
  EXPECT_EQ(mem.read8(rest, 0), 'Z');
  EXPECT_EQ(mem.read16(rest, 1), 0);
}

TEST_F(DosArena, ProgramBlockMayShrinkButNotGrow) {
  EXPECT_FALSE(resize(pc::layout::pspSegment, 0x1000).carry());
  pc::Registers r = resize(pc::layout::pspSegment, 0x3000);
  EXPECT_TRUE(r.carry());
  // The limit is the whole span up to firstFreeSegment, even though the block was set to 1000h
  // just before.
  EXPECT_EQ(r.bx, pc::layout::firstFreeSegment - pc::layout::pspSegment);
}

}  // namespace
