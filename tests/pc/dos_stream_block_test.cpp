// Large reads into the program's own memory, which go to their place in one DOS read,
// against the same reads through a host buffer.
#include <gtest/gtest.h>

#include <string>

#include "pc/dos_stream.h"
#include "pc/dos_test_support.h"

namespace {

using dos_test::DosFixture;
using dos_test::writeFile;
using pc::DosStream;

std::string sample(std::size_t n) {
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 13 + i / 509) & 0xFF);
  return s;
}

struct BlockCase {
  const char* label;
  std::size_t skip;      // read first through a host buffer, leaving a read-ahead
  std::size_t count;     // then asked for at once into program memory
  uint32_t address;      // where
  std::size_t expected;  // moved
};

class DosStreamBlock : public ::testing::TestWithParam<BlockCase> {};

TEST_P(DosStreamBlock, LandsInPlaceAndKeepsThePosition) {
  const BlockCase& c = GetParam();
  DosFixture f;
  const std::string data = sample(150000);
  writeFile(f.dir.path() / "BIG.DAT", data);
  auto in = DosStream::open(f.m(), "BIG.DAT", "rb");
  ASSERT_TRUE(in);
  std::string head(c.skip, '\0');
  ASSERT_EQ(in->read(head.data(), c.skip), c.skip);
  uint8_t* place = f.m().memory().span(c.address, c.count);
  ASSERT_NE(place, nullptr);
  EXPECT_EQ(in->read(place, c.count), c.expected);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(place), c.expected), data.substr(c.skip, c.expected));
  EXPECT_EQ(in->tell(), static_cast<int32_t>(c.skip + c.expected));
  EXPECT_EQ(in->eof(), c.skip + c.count > data.size());
  // The stream goes on where the block ended.
  EXPECT_EQ(in->getc(), c.skip + c.expected < data.size() ? static_cast<uint8_t>(data[c.skip + c.expected]) : -1);
}

INSTANTIATE_TEST_SUITE_P(
    Reads, DosStreamBlock,
    testing::Values(BlockCase{"FromTheStart", 0, 100000, 0x20000, 100000},
                    BlockCase{"AfterAReadAhead", 1000, 70000, 0x30005, 70000},
                    BlockCase{"PastTheEnd", 90000, 70000, 0x40000, 60000},
                    BlockCase{"JustUnderABuffer", 3, 0xFFF, 0x50000, 0xFFF},
                    BlockCase{"IntoTheHighArea", 10, 0x8000, 0xFC000, 0x8000}),
    dos_test::labelOf<BlockCase>);

// A transfer at FFFF:FFF0 runs past the end of the address space: a read keeps the
// part inside and counts all it took from the file; a write sends zeros for the rest.
TEST(DosTransfer, AtTheEndOfTheAddressSpace) {
  DosFixture f;
  const std::string data = sample(0x100);
  writeFile(f.dir.path() / "END.DAT", data);
  pc::Registers r = f.nameCall(0x3D, "END.DAT", 2);
  ASSERT_FALSE(r.carry());
  const uint16_t handle = r.ax;
  pc::Registers read;
  read.bx = handle;
  read.cx = 0x100;
  read.ds = 0xFFFF;
  read.dx = 0xFFF0;
  read = f.call(0x3F, read);
  ASSERT_FALSE(read.carry());
  EXPECT_EQ(read.ax, 0x100);
  const uint32_t at = pc::Memory::linear(0xFFFF, 0xFFF0);
  for (uint32_t i = 0; at + i < pc::Memory::size; ++i)
    ASSERT_EQ(f.m().memory().read8(at + i), static_cast<uint8_t>(data[i])) << i;

  pc::Registers seek;
  seek.setAl(0);
  seek.bx = handle;
  ASSERT_FALSE(f.call(0x42, seek).carry());
  pc::Registers write = read;
  write.cx = 0x100;
  write = f.call(0x40, write);
  ASSERT_FALSE(write.carry());
  EXPECT_EQ(write.ax, 0x100);
  f.call(0x3E, [&] {
    pc::Registers c;
    c.bx = handle;
    return c;
  }());
  std::string expected = data.substr(0, pc::Memory::size - at);
  expected.resize(0x100, '\0');
  EXPECT_EQ(dos_test::readFile(f.dir.path() / "END.DAT"), expected);
}

}  // namespace
