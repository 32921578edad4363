#include "pc/dos_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>

#include <algorithm>

#include "pc/dos.h"
#include "pc/dos_errors.h"
#include "pc/dos_test_support.h"

namespace {

namespace fs = std::filesystem;
using dos_test::DosFixture;
using dos_test::readFile;
using dos_test::writeFile;

// Every path under a folder with its size, to show that a call changed nothing.
std::vector<std::pair<std::string, uintmax_t>> snapshot(const fs::path& root) {
  std::vector<std::pair<std::string, uintmax_t>> out;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    out.emplace_back(e.path().string(), e.is_regular_file() ? e.file_size() : 0);
  }
  std::sort(out.begin(), out.end());
  return out;
}

bool hasEvent(const DosFixture& f, const std::string& event) {
  return std::find(f.host.events.begin(), f.host.events.end(), event) != f.host.events.end();
}

TEST(DosFiles, LookupIgnoresCaseAndNewFilesAreUpperCase) {
  DosFixture f;
  writeFile(f.dir.path() / "page1.tif", "old");
  pc::Registers open = f.nameCall(0x3D, "Page1.Tif", 0);
  ASSERT_FALSE(open.carry());
  EXPECT_EQ(f.readBytes(open.ax, 10), "old");
  f.call(0x3E, [&] {
    pc::Registers r;
    r.bx = open.ax;
    return r;
  }());

  // Creating an existing file empties it under its own host name.
  pc::Registers again = f.nameCall(0x3C, "PAGE1.TIF");
  ASSERT_FALSE(again.carry());
  // On success AX holds the number of bytes written.
  EXPECT_EQ(f.writeBytes(again.ax, "new").ax, 3);
  pc::Registers close;
  close.bx = again.ax;
  f.call(0x3E, close);
  EXPECT_EQ(readFile(f.dir.path() / "page1.tif"), "new");
  // The existing lower-case file was reused, so no second file in upper case may appear. This
  // check needs a host file system that tells case apart.
  EXPECT_FALSE(fs::exists(f.dir.path() / "PAGE1.TIF"));

  pc::Registers made = f.nameCall(0x3C, "scan2.pcx");
  ASSERT_FALSE(made.carry());
  EXPECT_TRUE(fs::exists(f.dir.path() / "SCAN2.PCX"));
  EXPECT_EQ(*f.m().dos().resolve(0, "Scan2.PCX"), f.dir.path() / "SCAN2.PCX");
}

// Which host file a DOS name opens when several host names fit it; "" for none.
struct HostNameCase {
  const char* label;
  std::vector<std::pair<const char*, const char*>> files;  // host name, contents
  const char* dosName;
  const char* opened;
};

class DosHostNameChoice : public ::testing::TestWithParam<HostNameCase> {};

TEST_P(DosHostNameChoice, OpensTheFileTheListingShows) {
  const HostNameCase& c = GetParam();
  DosFixture f;
  // Names that differ only in case must be able to exist side by side here, so the temporary
  // folder needs a case-sensitive file system.
  for (const auto& [name, contents] : c.files) writeFile(f.dir.path() / name, contents);
  pc::Registers open = f.nameCall(0x3D, c.dosName, 0);
  // An empty expected text stands for a name that must not be found.
  if (*c.opened == 0) {
    EXPECT_TRUE(open.carry());
    EXPECT_EQ(open.ax, pc::dosError::fileNotFound);
    return;
  }
  ASSERT_FALSE(open.carry());
  EXPECT_EQ(f.readBytes(open.ax, 20), c.opened);
}

// A host name fully in upper case wins. Without one, the smallest in byte order is taken:
// "Page.Tif" comes before "page.tif" because 'P' is 50h and 'p' is 70h. Longer host names are not
// shortened to fit, so "page.tiff" does not answer to PAGE.TIF.
INSTANTIATE_TEST_SUITE_P(
    Names, DosHostNameChoice,
    ::testing::Values(
        HostNameCase{"UpperCaseFirst", {{"page.tif", "lower"}, {"PAGE.TIF", "upper"}, {"Page.tif", "mixed"}},
                     "page.tif", "upper"},
        HostNameCase{"ThenTheSmallestName", {{"page.tif", "lower"}, {"Page.Tif", "mixed"}}, "PAGE.TIF", "mixed"},
        HostNameCase{"TrailingDot", {{"notes.", "dotted"}}, "NOTES", "dotted"},
        HostNameCase{"LongerNamesAreNotIt", {{"page.tiff", "long"}, {"page.tif.bak", "backup"}, {"pAge.tIf", "it"}},
                     "page.tif", "it"},
        HostNameCase{"NoDosNameFits", {{"page.tiff", "long"}, {"apage.tif", "other"}}, "PAGE.TIF", ""}),
    dos_test::labelOf<HostNameCase>);

// A folder's names are kept between lookups while its times stand still; files the host
// adds, removes or renames meanwhile are seen by the next lookup all the same.
TEST(DosFiles, HostChangesAreSeenWhileTheNamesAreKept) {
  DosFixture f;
  writeFile(f.dir.path() / "old.txt", "old");
  writeFile(f.dir.path() / "moved.txt", "moved");
  // Only a folder unchanged for some seconds has its names kept.
  struct stat st {};
  ASSERT_EQ(::stat(f.dir.path().c_str(), &st), 0);
  // Waits until the folder is old enough for its names to be kept. Without the wait the lookups
  // below could pass without ever meeting a kept listing. One stat is enough, as nothing changes
  // the folder during the loop.
  while (!pc::listingKeepsWhileUnchanged(st, [] {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now;
  }()))
    ::usleep(100'000);
  // Closes what it opens, so repeated lookups do not use up the handles.
  auto opens = [&](const char* name) {
    pc::Registers open = f.nameCall(0x3D, name, 0);
    if (open.carry()) return false;
    pc::Registers close;
    close.bx = open.ax;
    f.call(0x3E, close);
    return true;
  };
  EXPECT_TRUE(opens("OLD.TXT"));
  // This miss is looked up before the file exists and must not stick once the host adds it.
  EXPECT_FALSE(opens("LATE.TXT"));
  writeFile(f.dir.path() / "late.txt", "late");
  fs::remove(f.dir.path() / "old.txt");
  fs::rename(f.dir.path() / "moved.txt", f.dir.path() / "there.txt");
  EXPECT_TRUE(opens("LATE.TXT"));
  EXPECT_FALSE(opens("OLD.TXT"));
  EXPECT_FALSE(opens("MOVED.TXT"));
  EXPECT_TRUE(opens("THERE.TXT"));
}

// Kept only when the folder's last change is older than any timestamp's coarseness.
struct KeepCase {
  const char* label;
  // Negative values put the folder's times after the listing.
  long modifiedAgo, changedAgo;  // seconds before the listing
  bool kept;
};
class ListingKeep : public ::testing::TestWithParam<KeepCase> {};

TEST_P(ListingKeep, OnlyForAFolderUnchangedForSeconds) {
  // A fixed time half a second past a whole second, so an age of 2 in the table is really 2.5
  // seconds.
  const timespec listedAt{1'000'000, 500'000'000};
  struct stat st {};
  st.st_mtim = {listedAt.tv_sec - GetParam().modifiedAgo, 0};
  st.st_ctim = {listedAt.tv_sec - GetParam().changedAgo, 0};
  EXPECT_EQ(pc::listingKeepsWhileUnchanged(st, listedAt), GetParam().kept);
}

// Both times must be old: a modification an hour ago does not help when the status change was a
// second ago. Times ahead of the clock also prevent keeping, since their age says nothing about
// later changes.
INSTANTIATE_TEST_SUITE_P(Times, ListingKeep,
                         ::testing::Values(KeepCase{"LongUnchanged", 3600, 3600, true},
                                           KeepCase{"ChangedJustNow", 0, 0, false},
                                           KeepCase{"WithinFatTimestamps", 2, 2, false},
                                           KeepCase{"ChangedRecentlyModifiedLongAgo", 3600, 1, false},
                                           KeepCase{"TimesInTheFuture", -60, -60, false}),
                         dos_test::labelOf<KeepCase>);

// 59h reports what 5D0Ah set until a call fails again.
TEST(DosErrors, SetExtendedErrorIsReportedUntilTheNextFailure) {
  DosFixture f;
  auto report = [&f] { return f.call(0x59); };
  EXPECT_TRUE(f.nameCall(0x3D, "NONE.TIF", 0).carry());
  EXPECT_EQ(report().ax, pc::dosError::fileNotFound);
  // The parameter list: AX 0027h (disk full), BX class 01h action 04h, CX locus 02h.
  const uint16_t list[11] = {0x0027, 0x0104, 0x0200};
  f.m().memory().writeBlock(pc::Memory::linear(dos_test::dataSeg, dos_test::bufferOff), list, sizeof list);
  pc::Registers set;
  // AX carries both the function, 5Dh, and its subfunction, 0Ah.
  set.ax = 0x5D0A;
  set.ds = dos_test::dataSeg;
  set.dx = dos_test::bufferOff;
  f.m().interrupt(0x21, set);
  pc::Registers r = report();
  EXPECT_EQ(r.ax, 0x0027);
  EXPECT_EQ(r.bh(), 0x01);
  EXPECT_EQ(r.bl(), 0x04);
  EXPECT_EQ(r.ch(), 0x02);
  // The new failure has to replace the whole stored record, not just the code, which is why the
  // class is checked again below.
  EXPECT_TRUE(f.nameCall(0x3D, "NONE.TIF", 0).carry());
  r = report();
  EXPECT_EQ(r.ax, pc::dosError::fileNotFound);
  EXPECT_EQ(r.bh(), 0x08) << "the class of the new failure";
}

struct RefusalCase {
  const char* label;
  uint8_t function;
  const char* name;
  uint16_t error;
};

class DosFileRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(DosFileRefusal, NothingOutsideTheFolderIsTouched) {
  const RefusalCase& c = GetParam();
  pc::MachineConfig config;
  testing_support::TempDir outer;
  // The drive's folder lies one level below the outer one, so "..\\SECRET.TXT" points to a file
  // that really exists. Its refusal therefore cannot come from a missing file.
  fs::create_directory(outer.path() / "c");
  fs::create_directory(outer.path() / "c" / "SUB");
  writeFile(outer.path() / "SECRET.TXT", "secret");
  writeFile(outer.path() / "c" / "SUB" / "INNER.TXT", "inner");
  config.drives['C'] = outer.path() / "c";
  DosFixture f(config);
  // Taken after the fixture is built, so only the call under test lies between the two snapshots.
  auto before = snapshot(outer.path());
  pc::Registers r = f.nameCall(c.function, c.name, 0);
  EXPECT_TRUE(r.carry());
  EXPECT_EQ(r.ax, c.error);
  EXPECT_EQ(f.m().dos().lastError(), c.error);
  EXPECT_EQ(snapshot(outer.path()), before);
}

using namespace pc::dosError;
// Names with a path, a wildcard or more than eight characters before the dot give pathNotFound,
// even when the host file exists, as SUB\\INNER.TXT does. Folders and device names give
// accessDenied, and an extension does not turn NUL into a file. An unmapped floppy is not ready,
// while an unmapped D: is an invalid drive.
INSTANTIATE_TEST_SUITE_P(
    Names, DosFileRefusal,
    ::testing::Values(RefusalCase{"ParentFolder", 0x3D, "..\\SECRET.TXT", pathNotFound},
                      RefusalCase{"ParentFolderSlash", 0x3C, "../SECRET.TXT", pathNotFound},
                      RefusalCase{"SubFolderPath", 0x3D, "SUB\\INNER.TXT", pathNotFound},
                      RefusalCase{"SubFolderItself", 0x3D, "SUB", accessDenied},
                      RefusalCase{"CreateOverFolder", 0x3C, "sub", accessDenied},
                      RefusalCase{"DeleteFolder", 0x41, "SUB", accessDenied},
                      RefusalCase{"RootedName", 0x3C, "\\X.TIF", pathNotFound},
                      RefusalCase{"Device", 0x3C, "CON", accessDenied},
                      RefusalCase{"DeviceWithExtension", 0x3D, "NUL.TIF", accessDenied},
                      RefusalCase{"Wildcard", 0x3C, "A*.TIF", pathNotFound},
                      RefusalCase{"TooLong", 0x3C, "ABCDEFGHI.TIF", pathNotFound},
                      RefusalCase{"Missing", 0x3D, "NONE.TIF", fileNotFound},
                      RefusalCase{"DeleteMissing", 0x41, "NONE.TIF", fileNotFound},
                      RefusalCase{"UnmappedHardDisk", 0x3C, "D:X.TIF", invalidDrive},
                      RefusalCase{"UnmappedFloppy", 0x3C, "A:X.TIF", driveNotReady},
                      RefusalCase{"UnmappedSecondFloppy", 0x3D, "B:X.TIF", driveNotReady}),
    dos_test::labelOf<RefusalCase>);

TEST(DosFiles, CreateDoesNotFollowADanglingLink) {
  testing_support::TempDir outside;
  DosFixture f;
  // The link's target does not exist, so a lookup that follows links sees no file. An ordinary
  // create through the link would then make the target outside the drive's folder.
  fs::create_symlink(outside.path() / "ESCAPE.TIF", f.dir.path() / "ESCAPE.TIF");
  pc::Registers r = f.nameCall(0x3C, "ESCAPE.TIF");
  EXPECT_TRUE(r.carry());
  EXPECT_EQ(r.ax, accessDenied);
  EXPECT_FALSE(fs::exists(outside.path() / "ESCAPE.TIF"));
}

TEST(DosFiles, NameWithoutTerminatorIsRefused) {
  DosFixture f;
  // 300 characters without a zero byte: the search for the end of the name has to give up instead
  // of running on through memory.
  f.m().memory().fill(pc::Memory::linear(dos_test::dataSeg, 0), 'A', 300);
  pc::Registers r;
  r.ds = dos_test::dataSeg;
  r.dx = 0;
  r = f.call(0x3C, r);
  EXPECT_TRUE(r.carry());
  EXPECT_EQ(r.ax, pathNotFound);
}

TEST(DosFiles, ReadWriteSeekAndTruncate) {
  DosFixture f;
  pc::Registers h = f.nameCall(0x3C, "DATA.BIN");
  ASSERT_FALSE(h.carry());
  uint16_t handle = h.ax;
  EXPECT_EQ(f.writeBytes(handle, "0123456789").ax, 10);

  pc::Registers seek;
  seek.bx = handle;
  seek.setAl(0);
  seek.cx = 0;
  // CX:DX holds the 32-bit offset, high word first, and AL = 0 counts it from the start.
  seek.dx = 4;
  pc::Registers at = f.call(0x42, seek);
  EXPECT_EQ(at.ax, 4);
  EXPECT_EQ(f.readBytes(handle, 3), "456");

  seek.setAl(2);  // from the end, signed
  // FFFFh:FFFEh is -2 as a signed 32-bit value, so the position becomes 10 - 2 = 8.
  seek.cx = 0xFFFF;
  seek.dx = 0xFFFE;
  at = f.call(0x42, seek);
  EXPECT_EQ(at.ax, 8);
  EXPECT_EQ(at.dx, 0);
  EXPECT_EQ(f.readBytes(handle, 100), "89");
  EXPECT_EQ(f.readBytes(handle, 100), "");  // end of file: no error, nothing read

  seek.setAl(1);
  seek.cx = 0xFFFF;
  // FFFFh:FFF0h is -16. The position is 10 after the reads above, so the target would be -6.
  seek.dx = 0xFFF0;  // before the start
  pc::Registers bad = f.call(0x42, seek);
  EXPECT_TRUE(bad.carry());
  EXPECT_EQ(bad.ax, seekError);
  // Only 0, 1 and 2 name an origin, so 3 is refused as a function and not as a bad position.
  seek.setAl(3);
  EXPECT_EQ(f.call(0x42, seek).ax, invalidFunction);

  seek.setAl(0);
  seek.cx = 0;
  seek.dx = 6;
  f.call(0x42, seek);
  // The seek above put the position at 6, so bytes 0 to 5 remain.
  EXPECT_EQ(f.transfer(0x40, handle, 0).ax, 0);  // writing nothing cuts the file here
  pc::Registers close;
  close.bx = handle;
  EXPECT_FALSE(f.call(0x3E, close).carry());
  EXPECT_EQ(readFile(f.dir.path() / "DATA.BIN"), "012345");
  // A closed handle is no longer valid, so a second close fails.
  EXPECT_EQ(f.call(0x3E, close).ax, invalidHandle);
  EXPECT_TRUE(hasEvent(f, "open C:DATA.BIN create"));
  // The event counts the 10 bytes written, not the 6 left after the cut.
  EXPECT_TRUE(hasEvent(f, "write C:DATA.BIN 10"));
}

TEST(DosFiles, AccessModeIsEnforced) {
  DosFixture f;
  writeFile(f.dir.path() / "A.TXT", "abc");
  // The last argument is the access mode: 0 reads, 1 writes, 2 does both, and 3 is refused. The
  // same file may be open more than once.
  uint16_t reader = f.nameCall(0x3D, "A.TXT", 0).ax;
  EXPECT_EQ(f.writeBytes(reader, "x").ax, accessDenied);
  uint16_t writer = f.nameCall(0x3D, "A.TXT", 1).ax;
  EXPECT_EQ(f.transfer(0x3F, writer, 1).ax, accessDenied);
  EXPECT_EQ(f.nameCall(0x3D, "A.TXT", 3).ax, invalidAccess);
  EXPECT_TRUE(hasEvent(f, "open C:A.TXT read"));
  EXPECT_TRUE(hasEvent(f, "open C:A.TXT write"));
}

TEST(DosFiles, HandlesRunOut) {
  DosFixture f;
  writeFile(f.dir.path() / "A.TXT", "abc");
  // Handles 0 to 4 are taken from the start, so the first open returns 5 and each further one the
  // next number. All stay open until the table is full.
  for (int i = 5; i < pc::DosFiles::handleCount; ++i) ASSERT_EQ(f.nameCall(0x3D, "A.TXT", 0).ax, i);
  pc::Registers r = f.nameCall(0x3D, "A.TXT", 0);
  EXPECT_TRUE(r.carry());
  EXPECT_EQ(r.ax, tooManyOpenFiles);
  pc::Registers close;
  // A handle in the middle is freed, so its reuse shows that the search starts from the bottom.
  close.bx = 7;
  f.call(0x3E, close);
  EXPECT_EQ(f.nameCall(0x3D, "A.TXT", 0).ax, 7);  // the lowest free handle again
}

TEST(DosFiles, StandardOutputIsTheConsole) {
  DosFixture f;
  // Handle 1 works without an open call.
  EXPECT_EQ(f.writeBytes(1, "Hi").ax, 2);
  EXPECT_EQ(f.host.console, "Hi");
  EXPECT_EQ(f.readBytes(0, 5), "");
}

TEST(DosFiles, DataFolderServesReadsOnly) {
  testing_support::TempDir data;
  writeFile(data.path() / "zol8x8.fnt", "font");
  pc::MachineConfig config;
  config.dataDir = data.path();
  DosFixture f(config);

  pc::Registers r = f.nameCall(0x3D, "ZOL8X8.FNT", 0);
  ASSERT_FALSE(r.carry());
  EXPECT_EQ(f.readBytes(r.ax, 10), "font");
  EXPECT_TRUE(hasEvent(f, "open C:ZOL8X8.FNT read (data folder)"));

  // The data folder answers only opens for reading. Read-write access, delete and search behave as
  // if the file were not there, so none of them can change or reveal it.
  EXPECT_EQ(f.nameCall(0x3D, "ZOL8X8.FNT", 2).ax, fileNotFound);
  EXPECT_EQ(f.nameCall(0x41, "ZOL8X8.FNT").ax, fileNotFound);
  EXPECT_EQ(f.nameCall(0x4E, "*.FNT").ax, noMoreFiles);
  // A copy in the current folder wins.
  writeFile(f.dir.path() / "ZOL8X8.FNT", "local");
  // The drive's folder is searched first, so the data folder is only a fallback.
  EXPECT_EQ(f.readBytes(f.nameCall(0x3D, "zol8x8.fnt", 0).ax, 10), "local");
  EXPECT_EQ(dos_test::readFile(data.path() / "zol8x8.fnt"), "font");
}

// DOS 56h: rename `from` to `to`.
pc::Registers renameCall(DosFixture& f, const char* from, const char* to) {
  f.putName(dos_test::nameOff, from);
  f.putName(dos_test::secondNameOff, to);
  pc::Registers r;
  r.ds = r.es = dos_test::dataSeg;
  r.dx = dos_test::nameOff;
  r.di = dos_test::secondNameOff;
  return f.call(0x56, r);
}

TEST(DosFiles, RenameNeverReplaces) {
  DosFixture f;
  writeFile(f.dir.path() / "old.tif", "old");
  writeFile(f.dir.path() / "KEEP.TIF", "keep");
  auto rename = [&](const char* from, const char* to) { return renameCall(f, from, to); };
  EXPECT_EQ(rename("OLD.TIF", "keep.tif").ax, accessDenied);
  EXPECT_EQ(rename("NONE.TIF", "X.TIF").ax, fileNotFound);
  EXPECT_EQ(rename("OLD.TIF", "..\\X.TIF").ax, pathNotFound);
  EXPECT_EQ(readFile(f.dir.path() / "KEEP.TIF"), "keep");
  EXPECT_FALSE(rename("OLD.TIF", "new.tif").carry());
  EXPECT_EQ(readFile(f.dir.path() / "NEW.TIF"), "old");
  f.machine->dos().settle();
  EXPECT_FALSE(fs::exists(f.dir.path() / "old.tif"));
}

// A program replaces a file as DOS lets it: the old one renamed aside, the new one
// renamed in. Whatever follows the first rename, the name never stands empty on the
// host: until the program's next call the old file keeps its name as well.
struct ReplaceCase {
  const char* name;
  const char* nextFrom;  // the second rename's source; null: the program reads the mouse
  const char* nextTo;
  const char* saved;  // what SAVED.TIF then holds on the host; null: nothing
  const char* aside;  // what ASIDE.TMP holds
  bool newLeft;       // NEW.TMP is still there
};

class ReplaceByRenames : public testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceByRenames, NeverLeaveTheNameEmpty) {
  const ReplaceCase& c = GetParam();
  DosFixture f;
  writeFile(f.dir.path() / "SAVED.TIF", "old");
  writeFile(f.dir.path() / "NEW.TMP", "new");
  auto rename = [&](const char* from, const char* to) { return renameCall(f, from, to); };
  ASSERT_FALSE(rename("SAVED.TIF", "ASIDE.TMP").carry());
  // Killed now, the name would still hold the old file.
  EXPECT_EQ(readFile(f.dir.path() / "SAVED.TIF"), "old");
  EXPECT_EQ(readFile(f.dir.path() / "ASIDE.TMP"), "old");
  if (c.nextFrom) {
    const bool failed = rename(c.nextFrom, c.nextTo).carry();
    EXPECT_EQ(failed, std::string(c.nextFrom) == "NONE.TMP");
  } else {
    f.machine->dos().settle();
  }
  // What DOS says of the name, and what the host holds.
  const bool found = !f.nameCall(0x3D, "SAVED.TIF", 0).carry();
  EXPECT_EQ(found, c.saved != nullptr);
  if (c.saved) EXPECT_EQ(readFile(f.dir.path() / "SAVED.TIF"), c.saved);
  else EXPECT_FALSE(fs::exists(f.dir.path() / "SAVED.TIF"));
  if (c.aside) EXPECT_EQ(readFile(f.dir.path() / "ASIDE.TMP"), c.aside);
  else EXPECT_FALSE(fs::exists(f.dir.path() / "ASIDE.TMP"));
  EXPECT_EQ(fs::exists(f.dir.path() / "NEW.TMP"), c.newLeft);
}

INSTANTIATE_TEST_SUITE_P(
    NextCalls, ReplaceByRenames,
    testing::Values(ReplaceCase{"NewFileIn", "NEW.TMP", "SAVED.TIF", "new", "old", false},
                    ReplaceCase{"OldFileBack", "ASIDE.TMP", "SAVED.TIF", "old", nullptr, true},
                    ReplaceCase{"NothingToRenameIn", "NONE.TMP", "SAVED.TIF", nullptr, "old", true},
                    ReplaceCase{"OtherRename", "NEW.TMP", "OTHER.TIF", nullptr, "old", false},
                    ReplaceCase{"MouseRead", nullptr, nullptr, nullptr, "old", true}),
    [](const auto& p) { return std::string(p.param.name); });

// A program killed between the two renames (no destructor runs, nothing is closed):
// the name holds the old file.
TEST(DosFiles, KilledBetweenTheRenamesLeavesTheOldFile) {
  testing_support::TempDir dir;
  writeFile(dir.path() / "SAVED.TIF", "old");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    pc::MachineConfig config;
    config.drives['C'] = dir.path();
    auto* machine = new pc::Machine(config);
    machine->memory().writeBlock(pc::Memory::linear(dos_test::dataSeg, dos_test::nameOff), "SAVED.TIF", 10);
    machine->memory().writeBlock(pc::Memory::linear(dos_test::dataSeg, dos_test::secondNameOff), "ASIDE.TMP", 10);
    pc::Registers r;
    r.setAh(0x56);
    r.ds = r.es = dos_test::dataSeg;
    r.dx = dos_test::nameOff;
    r.di = dos_test::secondNameOff;
    machine->interrupt(0x21, r);
    ::_exit(r.carry() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(readFile(dir.path() / "SAVED.TIF"), "old");
  EXPECT_EQ(readFile(dir.path() / "ASIDE.TMP"), "old");
}

TEST(DosFiles, RenameStaysOnOneDrive) {
  testing_support::TempDir c, d;
  writeFile(c.path() / "A.TIF", "a");
  pc::MachineConfig two;
  two.drives['C'] = c.path();
  two.drives['D'] = d.path();
  DosFixture g(two);
  // No drive letter here, so this name belongs to the current drive, while the target names D:
  // outright.
  g.putName(dos_test::nameOff, "A.TIF");
  g.putName(dos_test::secondNameOff, "D:B.TIF");
  pc::Registers r;
  r.ds = r.es = dos_test::dataSeg;
  r.dx = dos_test::nameOff;
  r.di = dos_test::secondNameOff;
  EXPECT_EQ(g.call(0x56, r).ax, notSameDevice);
}

TEST(DosFiles, DeleteSparesReadOnlyFiles) {
  DosFixture f;
  writeFile(f.dir.path() / "GONE.TIF", "x");
  writeFile(f.dir.path() / "LOCKED.TIF", "x");
  // On a POSIX host, deleting depends on the folder's permissions and not on the file's. The
  // refusal must therefore come from the DOS layer looking at the file itself.
  fs::permissions(f.dir.path() / "LOCKED.TIF", fs::perms::owner_read);
  EXPECT_FALSE(f.nameCall(0x41, "gone.tif").carry());
  EXPECT_FALSE(fs::exists(f.dir.path() / "GONE.TIF"));
  // Root can write to the file despite its permissions, so the refusal is not expected there.
  if (::geteuid() != 0) {
    EXPECT_EQ(f.nameCall(0x41, "LOCKED.TIF").ax, accessDenied);
  }
}

TEST(DosFiles, FullDiskShortensTheWrite) {
  DosFixture f;
  // Room for 4 bytes, so the 10-byte write below stores "0123" and the next one stores nothing.
  f.m().dos().setFreeDiskBytes(4);
  uint16_t handle = f.nameCall(0x3C, "FULL.BIN").ax;
  pc::Registers r = f.writeBytes(handle, "0123456789");
  EXPECT_FALSE(r.carry());  // as DOS: no error, a short count
  EXPECT_EQ(r.ax, 4);
  EXPECT_EQ(f.writeBytes(handle, "more").ax, 0);
  pc::Registers close;
  close.bx = handle;
  f.call(0x3E, close);
  EXPECT_EQ(readFile(f.dir.path() / "FULL.BIN"), "0123");
  // The event gives the bytes that were stored, not the 10 that were asked for.
  EXPECT_TRUE(hasEvent(f, "write C:FULL.BIN 4"));
}

TEST(DosFiles, ExitClosesOpenFiles) {
  DosFixture f;
  uint16_t handle = f.nameCall(0x3C, "LEFT.BIN").ax;
  f.writeBytes(handle, "abc");
  pc::Registers r;
  r.setAl(5);
  // The file is deliberately left open, so the exit has to close it.
  EXPECT_THROW(f.call(0x4C, r), pc::ProgramExit);
  // Guards the size() - 2 index below, which would wrap round with fewer than two events.
  ASSERT_GE(f.host.events.size(), 2u);
  // The order matters: the file's write is reported before the exit, which must be the last event.
  EXPECT_EQ(f.host.events[f.host.events.size() - 2], "write C:LEFT.BIN 3");
  EXPECT_EQ(f.host.events.back(), "exit 5");
}

}  // namespace
