/*
 * Checks DOS file searches over a real host folder, partly through pc::findFirst and pc::findNext
 * and partly through the raw calls 4Eh and 4Fh. The raw calls leave each match in the DTA, the
 * memory area whose address 1Ah sets and 2Fh returns. A search also continues from the DTA in
 * force, so a caller must select the right one before each 4Eh or 4Fh.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>

#include "pc/dos.h"
#include "pc/dos_errors.h"
#include "pc/dos_stream.h"
#include "pc/dos_test_support.h"

namespace {

namespace fs = std::filesystem;
using dos_test::DosFixture;

// A folder as a user's might be: mixed case, names DOS cannot show, a sub-folder.
class DosFind : public DosFixture {
 public:
  DosFind() {
    // The last four cannot be shown as DOS names: a base over eight characters, two dots, a device
    // name and a space. No expected list holds them. Each file contains its own name.
    for (const char* name : {"PAGE1.TIF", "page2.tif", "Page10.TIF", "NOTES.TXT", "README",
                             "longfilename.tif", "two.dots.tif", "con.tif", "a b.tif"}) {
      dos_test::writeFile(dir.path() / name, name);
    }
    fs::create_directory(dir.path() / "SCANS");
    // A folder that fits *.TIF, so its absence from the plain searches shows that folders are left
    // out by attribute and not by name.
    fs::create_directory(dir.path() / "scans.tif");
  }

  std::vector<std::string> names(const char* pattern, uint16_t attributes) {
    std::vector<std::string> out;
    // findNext takes no pattern: it goes on with the search findFirst began on the same machine.
    // An empty first result, for no match or a refused pattern, gives an empty list.
    for (auto rec = pc::findFirst(m(), pattern, attributes); rec; rec = pc::findNext(m()))
      out.push_back(rec->name);
    return out;
  }
};

struct FindCase {
  const char* label;
  const char* pattern;
  uint16_t attributes;
  std::vector<std::string> expected;
};

class DosFindPattern : public ::testing::TestWithParam<FindCase> {};

TEST_P(DosFindPattern, ListsMatchingNamesInOrder) {
  const FindCase& c = GetParam();
  DosFind f;
  EXPECT_EQ(f.names(c.pattern, c.attributes), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, DosFindPattern,
    ::testing::Values(
        FindCase{"AllTiffFiles", "*.TIF", 0, {"PAGE1.TIF", "PAGE10.TIF", "PAGE2.TIF"}},
        FindCase{"LowerCasePattern", "*.tif", 0, {"PAGE1.TIF", "PAGE10.TIF", "PAGE2.TIF"}},
        FindCase{"WithDrive", "C:PAGE?.TIF", 0, {"PAGE1.TIF", "PAGE2.TIF"}},
        FindCase{"Everything", "*.*", 0, {"NOTES.TXT", "PAGE1.TIF", "PAGE10.TIF", "PAGE2.TIF", "README"}},
        FindCase{"NoExtension", "*", 0, {"README"}}, FindCase{"OneFile", "notes.txt", 0, {"NOTES.TXT"}},
        FindCase{"FoldersWhenAsked",
                 "*.*",
                 0x10,
                 {"NOTES.TXT", "PAGE1.TIF", "PAGE10.TIF", "PAGE2.TIF", "README", "SCANS", "SCANS.TIF"}},
        FindCase{"NoMatch", "*.PCX", 0, {}}, FindCase{"VolumeLabel", "*.*", 0x08, {}},
        FindCase{"BadPattern", "..\\*.TIF", 0, {}}, FindCase{"UnmappedDrive", "D:*.TIF", 0, {}}),
    dos_test::labelOf<FindCase>);

TEST(DosFindRecord, HoldsTheRealLayout) {
  DosFixture f;
  // 70000 is 65536 + 4464, so both words of the size field are non-zero and a swapped or dropped
  // half would show.
  dos_test::writeFile(f.dir.path() / "scan.tif", std::string(70000, 'x'));
  std::tm tm{};
  tm.tm_year = 1994 - 1900;
  // tm_mon counts from 0, so 5 is June, which the DOS date word holds as 6.
  tm.tm_mon = 5;
  tm.tm_mday = 17;
  tm.tm_hour = 13;
  tm.tm_min = 45;
  tm.tm_sec = 31;
  // Lets mktime work out daylight saving itself, so the local hour stays 13.
  tm.tm_isdst = -1;
  std::time_t t = std::mktime(&tm);
  struct timespec times[2] = {{t, 0}, {t, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, (f.dir.path() / "scan.tif").c_str(), times, 0), 0);

  // The DTA set by 1Ah, at an odd place to be sure it is used.
  pc::Registers set;
  set.ds = 0x1000;
  set.dx = 0x0200;
  f.call(0x1A, set);
  pc::Registers get = f.call(0x2F);
  EXPECT_EQ(get.es, 0x1000);
  EXPECT_EQ(get.bx, 0x0200);

  pc::Registers r = f.nameCall(0x4E, "*.TIF", 0, 0);
  ASSERT_FALSE(r.carry());
  const pc::Memory& mem = f.m().memory();
  EXPECT_EQ(mem.read8(0x1000, 0x200 + 0x15), 0x20);  // archive
  // A DOS time counts seconds in steps of two: 31 is stored as 15.
  EXPECT_EQ(mem.read16(0x1000, 0x200 + 0x16), 13 << 11 | 45 << 5 | 15);
  // Years count from 1980 in the top seven bits, so 1994 is stored as 14.
  EXPECT_EQ(mem.read16(0x1000, 0x200 + 0x18), (1994 - 1980) << 9 | 6 << 5 | 17);
  EXPECT_EQ(mem.read16(0x1000, 0x200 + 0x1A), 70000 & 0xFFFF);
  EXPECT_EQ(mem.read16(0x1000, 0x200 + 0x1C), 70000 >> 16);
  char name[13] = {};
  mem.readBlock(pc::Memory::linear(0x1000, 0x200 + 0x1E), name, sizeof name);
  EXPECT_STREQ(name, "SCAN.TIF");
  EXPECT_EQ(mem.read8(0x1000, 0x200 + 0x2B), 0);  // nothing beyond the 43 bytes

  pc::Registers next = f.call(0x4F);
  EXPECT_TRUE(next.carry());
  EXPECT_EQ(next.ax, pc::dosError::noMoreFiles);
}

TEST(DosFindRecord, DefaultDtaIsInThePsp) {
  DosFixture f;
  pc::Registers get = f.call(0x2F);
  EXPECT_EQ(get.es, pc::layout::pspSegment);
  EXPECT_EQ(get.bx, 0x80);
}

TEST(DosFindRecord, TwoSearchesKeepTheirOwnState) {
  DosFind f;
  auto searchAt = [&](uint16_t off) {
    pc::Registers set;
    set.ds = 0x1000;
    set.dx = off;
    f.call(0x1A, set);
  };
  auto nameAt = [&](uint16_t off) {
    char name[13] = {};
    f.m().memory().readBlock(pc::Memory::linear(0x1000, off + 0x1E), name, sizeof name);
    return std::string(name);
  };
  searchAt(0x200);
  f.nameCall(0x4E, "*.TIF", 0, 0);
  searchAt(0x300);
  f.nameCall(0x4E, "*.TXT", 0, 0);
  // Back on the first DTA, 4Fh must go on with *.TIF after PAGE1.TIF, although a *.TXT search has
  // run since.
  searchAt(0x200);
  ASSERT_FALSE(f.call(0x4F).carry());
  EXPECT_EQ(nameAt(0x200), "PAGE10.TIF");
  searchAt(0x300);
  EXPECT_TRUE(f.call(0x4F).carry());
  // The failed 4Fh leaves the last match readable in its DTA.
  EXPECT_EQ(nameAt(0x300), "NOTES.TXT");
}

}  // namespace
