/*
 * Checks DosStream, a buffered stream in the manner of C's stdio over DOS file handles, and the
 * helpers that rename, remove and find files. Data passes through a 4096-byte buffer, so the DOS
 * file position and the caller's position often differ; many tests look at the places where the
 * two must be brought together. Results are checked in the host folder, mostly after close(),
 * since written bytes may wait in the buffer until then. Refused opens return null and leave the
 * reason in lastError().
 */
#include "pc/dos_stream.h"

#include <gtest/gtest.h>

#include <numeric>

#include "pc/dos.h"
#include "pc/dos_errors.h"
#include "pc/dos_test_support.h"

namespace {

using dos_test::DosFixture;
using dos_test::readFile;
using dos_test::writeFile;
using pc::DosStream;

// More than two stream buffers, with no repeating 4 KiB period.
std::string sample(std::size_t n) {
  std::string s(n, '\0');
  // i * 7 alone would repeat every 256 bytes. The slow term breaks that: byte 0 is 0, but byte
  // 4096 is 16, so a buffer written or read twice is noticed.
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return s;
}

TEST(DosStream, WriteThenReadBack) {
  DosFixture f;
  std::string data = sample(10000);
  auto out = DosStream::open(f.m(), "page.tif", "wb");
  ASSERT_TRUE(out);
  // 3000 + 1 + 6999 bytes cross two buffer borders, with a single putc in between to show that
  // both ways of writing share one position.
  EXPECT_EQ(out->write(data.data(), 3000), 3000u);
  EXPECT_TRUE(out->putc(static_cast<uint8_t>(data[3000])));
  EXPECT_EQ(out->write(data.data() + 3001, data.size() - 3001), data.size() - 3001);
  EXPECT_EQ(out->tell(), 10000);
  EXPECT_TRUE(out->close());
  EXPECT_TRUE(out->close());  // again: the same answer, nothing more
  EXPECT_EQ(readFile(f.dir.path() / "PAGE.TIF"), data);

  auto in = DosStream::open(f.m(), "PAGE.TIF", "rb");
  ASSERT_TRUE(in);
  std::string back(10000, '\0');
  EXPECT_EQ(in->read(back.data(), 5), 5u);
  EXPECT_EQ(in->getc(), static_cast<uint8_t>(data[5]));
  // Six bytes are already taken, so 9994 are left. The short count sets eof but not error.
  EXPECT_EQ(in->read(back.data() + 6, 20000), 9994u);
  // This byte went through getc and never reached the buffer, so it is filled in for the
  // comparison.
  back[5] = data[5];
  EXPECT_EQ(back, data);
  EXPECT_TRUE(in->eof());
  EXPECT_FALSE(in->error());
  EXPECT_EQ(in->getc(), -1);
}

struct SeekCase {
  const char* label;
  int32_t offset;
  int whence;
  bool ok;
  int32_t position;  // tell() afterwards
  int next;          // getc() afterwards
};

class DosStreamSeek : public ::testing::TestWithParam<SeekCase> {};

TEST_P(DosStreamSeek, MovesWithinTheReadAhead) {
  const SeekCase& c = GetParam();
  DosFixture f;
  std::string data = sample(9000);
  writeFile(f.dir.path() / "DATA.BIN", data);
  auto in = DosStream::open(f.m(), "DATA.BIN", "rb");
  ASSERT_TRUE(in);
  char skip[100];
  in->read(skip, sizeof skip);  // the buffer now holds 4096 bytes, 100 used
  // seekCur must count from the 100 bytes the caller has used, not from the 4096 DOS has read: 10
  // gives 110 and -50 gives 50.
  EXPECT_EQ(in->seek(c.offset, c.whence), c.ok);
  EXPECT_EQ(in->tell(), c.position);
  // getc returns bytes as 0 to 255 and -1 at the end; without the cast a byte from 80h up could be
  // taken as negative.
  int expected = c.next < 0 ? -1 : static_cast<uint8_t>(data[static_cast<std::size_t>(c.next)]);
  EXPECT_EQ(in->getc(), expected);
}

// Offset 5000 lies past the buffered 4096 bytes and needs a fresh read. -200 from 100 would land
// at -100, so it is refused, as is the unknown whence, and the position stays at 100. Seeking to
// the very end is allowed, but the next getc gives -1.
INSTANTIATE_TEST_SUITE_P(Seeks, DosStreamSeek,
                         ::testing::Values(SeekCase{"FromStart", 5000, DosStream::seekSet, true, 5000, 5000},
                                           SeekCase{"Forward", 10, DosStream::seekCur, true, 110, 110},
                                           SeekCase{"Back", -50, DosStream::seekCur, true, 50, 50},
                                           SeekCase{"FromEnd", -1, DosStream::seekEnd, true, 8999, 8999},
                                           SeekCase{"AtEnd", 0, DosStream::seekEnd, true, 9000, -1},
                                           SeekCase{"BeforeStart", -200, DosStream::seekCur, false, 100, 100},
                                           SeekCase{"BadWhence", 0, 3, false, 100, 100}),
                         dos_test::labelOf<SeekCase>);

TEST(DosStream, AppendWritesAtTheEnd) {
  DosFixture f;
  {
    auto a = DosStream::open(f.m(), "LOG.TXT", "ab");  // made when missing
    ASSERT_TRUE(a);
    // Nothing closes this stream by hand: leaving the block destroys it, and that must put the
    // four bytes on the disk before the second open.
    a->write("one ", 4);
  }
  auto a = DosStream::open(f.m(), "log.txt", "ab");
  ASSERT_TRUE(a);
  a->seek(0, DosStream::seekSet);  // as C's "a": writes still go to the end
  a->write("two", 3);
  // Four bytes from the first stream and three from this one: the earlier seek to 0 has no effect
  // on where the write went.
  EXPECT_EQ(a->tell(), 7);
  EXPECT_TRUE(a->close());
  EXPECT_EQ(readFile(f.dir.path() / "LOG.TXT"), "one two");
}

TEST(DosStream, UpdateModeMixesReadsAndWrites) {
  DosFixture f;
  writeFile(f.dir.path() / "HEAD.BIN", "AAAAAAAAAA");
  auto s = DosStream::open(f.m(), "HEAD.BIN", "r+b");
  ASSERT_TRUE(s);
  char two[2];
  EXPECT_EQ(s->read(two, 2), 2u);
  // The read-ahead may have taken all ten bytes, so the write must first bring the DOS position
  // back to 2.
  EXPECT_EQ(s->write("xy", 2), 2u);  // lands after the two bytes read, not after the read-ahead
  // Reading straight after a write works without a seek: the position is 4 after the write and 5
  // after this byte.
  EXPECT_EQ(s->getc(), 'A');
  EXPECT_EQ(s->tell(), 5);
  EXPECT_TRUE(s->close());
  EXPECT_EQ(readFile(f.dir.path() / "HEAD.BIN"), "AAxyAAAAAA");
  // "r+b" needs an existing file and does not make one.
  EXPECT_FALSE(DosStream::open(f.m(), "NONE.BIN", "r+b"));
  EXPECT_EQ(f.m().dos().lastError(), pc::dosError::fileNotFound);
}

TEST(DosStream, WrongDirectionIsAnError) {
  DosFixture f;
  writeFile(f.dir.path() / "A.BIN", "abc");
  auto in = DosStream::open(f.m(), "A.BIN", "rb");
  EXPECT_EQ(in->write("x", 1), 0u);
  EXPECT_TRUE(in->error());
  EXPECT_TRUE(in->close());  // a refused write changed nothing on the disk
  auto out = DosStream::open(f.m(), "B.BIN", "wb");
  EXPECT_EQ(out->getc(), -1);
  EXPECT_TRUE(out->error());
}

TEST(DosStream, FullDiskMakesTheCloseFail) {
  DosFixture f;
  f.m().dos().setFreeDiskBytes(5000);
  std::string data = sample(9000);
  auto out = DosStream::open(f.m(), "BIG.TIF", "wb");
  ASSERT_TRUE(out);
  out->write(data.data(), data.size());  // the second buffer does not fit
  EXPECT_TRUE(out->error());
  EXPECT_FALSE(out->close());
  // The failure is remembered, so a second close cannot report success.
  EXPECT_FALSE(out->close());
  // The disk takes the first 4096 bytes and 904 of the next; what fitted stays in the file.
  EXPECT_EQ(readFile(f.dir.path() / "BIG.TIF").size(), 5000u);
}

TEST(DosStream, FullDiskAtTheLastBufferShowsOnClose) {
  DosFixture f;
  f.m().dos().setFreeDiskBytes(10);
  auto out = DosStream::open(f.m(), "SMALL.TIF", "wb");
  // Sixteen bytes fit in the buffer, so neither write() nor error() can know of the full disk yet.
  // Only the result of close() tells whether the data was stored.
  EXPECT_EQ(out->write("0123456789ABCDEF", 16), 16u);  // still buffered
  EXPECT_FALSE(out->error());
  EXPECT_FALSE(out->close());
}

TEST(DosStream, SlotsRunOutAndComeBack) {
  DosFixture f;
  std::vector<std::unique_ptr<DosStream>> open;
  for (int i = 0; i < DosStream::slotCount; ++i) {
    open.push_back(DosStream::open(f.m(), "F" + std::to_string(i) + ".BIN", "wb"));
    ASSERT_TRUE(open.back());
    // One different byte for each stream, held back in its buffer, shows at the end that no two
    // streams share one.
    open.back()->putc(static_cast<uint8_t>('0' + i));
  }
  EXPECT_FALSE(DosStream::open(f.m(), "MORE.BIN", "wb"));
  EXPECT_EQ(f.m().dos().lastError(), pc::dosError::tooManyOpenFiles);
  open[2].reset();  // closing frees its buffer
  // The returned stream is a temporary and closes at the end of this statement, so it gives its
  // slot back at once.
  EXPECT_TRUE(DosStream::open(f.m(), "MORE.BIN", "wb"));
  // Destroying the streams writes out their waiting bytes, which the loop below reads from the
  // disk.
  open.clear();
  for (int i = 0; i < DosStream::slotCount; ++i) {
    EXPECT_EQ(readFile(f.dir.path() / ("F" + std::to_string(i) + ".BIN")),
              std::string(1, static_cast<char>('0' + i)));
  }
}

TEST(DosStream, RefusedOpens) {
  DosFixture f;
  EXPECT_FALSE(DosStream::open(f.m(), "A.BIN", "rt"));
  EXPECT_EQ(f.m().dos().lastError(), pc::dosError::invalidAccess);
  EXPECT_FALSE(DosStream::open(f.m(), "..\\A.BIN", "wb"));
  EXPECT_EQ(f.m().dos().lastError(), pc::dosError::pathNotFound);
  EXPECT_FALSE(DosStream::open(f.m(), std::string(3000, 'A'), "wb"));
  // The explicit length keeps the zero byte and the B; without it the string would end at "A",
  // which is a legal name.
  EXPECT_FALSE(DosStream::open(f.m(), std::string("A\0B", 3), "wb"));
  EXPECT_FALSE(DosStream::open(f.m(), "PRN", "wb"));
  EXPECT_EQ(f.m().dos().lastError(), pc::dosError::accessDenied);
  // A refusal must come before anything is created, so not even an empty file may be left.
  EXPECT_TRUE(std::filesystem::is_empty(f.dir.path()));
}

TEST(DosStreamNames, RenameRemoveAndFind) {
  DosFixture f;
  writeFile(f.dir.path() / "new.tmp", "new");
  writeFile(f.dir.path() / "PAGE.TIF", "old");
  EXPECT_FALSE(pc::rename(f.m(), "NEW.TMP", "PAGE.TIF"));  // never replaces
  // Since rename refuses an existing target, replacing a file takes this order: remove the old
  // one, then rename the new one.
  EXPECT_TRUE(pc::remove(f.m(), "page.tif"));
  EXPECT_TRUE(pc::rename(f.m(), "NEW.TMP", "PAGE.TIF"));
  EXPECT_EQ(readFile(f.dir.path() / "PAGE.TIF"), "new");
  // Any separator makes the name invalid, so this is refused although PAGE.TIF exists.
  EXPECT_FALSE(pc::remove(f.m(), "PAGE.TIF\\.."));

  auto rec = pc::findFirst(f.m(), "*.TIF", 0);
  ASSERT_TRUE(rec);
  EXPECT_EQ(rec->name, "PAGE.TIF");
  // Three bytes is the length of "new", so the record describes the renamed file.
  EXPECT_EQ(rec->size, 3u);
  EXPECT_EQ(rec->attribute, 0x20);
  EXPECT_FALSE(pc::findNext(f.m()));
}

}  // namespace
