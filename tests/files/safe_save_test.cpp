// A save never destroys the file it replaces, and a failed save never looks like a
// good one.
#include <sys/mount.h>
#include <unistd.h>

#include <functional>

#include "files/files_fixture.h"
#include "files/image_files.h"
#include "files/safe_save.h"
#include "formats/cut/cut_writer.h"
#include "formats/ocr/ocr_writer.h"
#include "formats/tiff/tiff_writer.h"
#include "pc/dos.h"
#include "pc/dos_errors.h"
#include "pc/dos_stream.h"
#include "ui/messages.h"

namespace files_test {
namespace {

namespace fs = std::filesystem;

// Not a picture at all: the tests only check that these bytes survive or are replaced.
const std::string kOld = "the picture saved before";

// The files as the program leaves them once it is between calls again: its next mouse
// read drops the old name of a file it renamed aside (pc::DosFiles::rename).
std::vector<std::string> folderListing(const fs::path& dir, pc::Machine* machine = nullptr) {
  if (machine) machine->dos().settle();
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string messageText(int16_t n) { return tess::StatusMessage[static_cast<size_t>(n)]; }

using SaveCall = std::function<int16_t(tess::Editor&, pc::DosStream&)>;

const SaveCall saveWholePageTiff = [](tess::Editor& ed, pc::DosStream& s) {
  return tess::writeTiffImage(ed, tess::pageAddress(ed.display.work, 0, 0), 1264, 1242, s);
};
const SaveCall saveWholePageCut = [](tess::Editor& ed, pc::DosStream& s) {
  return tess::writeCutImage(ed, tess::pageAddress(ed.display.work, 0, 0), 1264, 1242, s);
};
const SaveCall saveWholePageOcr = [](tess::Editor& ed, pc::DosStream& s) {
  return tess::writeOcrImage(ed, tess::pageAddress(ed.display.work, 0, 0), 1264, 1242, s);
};

// Returns what saveSafely returns, 0 for a finished save and -1 for a refused or failed one in
// these tests.
int16_t save(EditorFixture& fx, const std::string& name, const SaveCall& call) {
  return tess::saveSafely(*fx.ed, name, [&](pc::DosStream& s) { return call(*fx.ed, s); });
}

TEST(SafeSave, ReplacesTheOldFileAndLeavesNoTemporaryFile) {
  EditorFixture fx;
  fx.page->fill(0xFF);
  writeFile(fx.file("PIC.TIF"), std::vector<uint8_t>(kOld.begin(), kOld.end()));
  ASSERT_EQ(save(fx, "PIC.TIF", saveWholePageTiff), 0);
  EXPECT_EQ(fs::file_size(fx.file("PIC.TIF")), 206430u);
  EXPECT_EQ(folderListing(fx.dir.path(), fx.machine.get()), std::vector<std::string>{"PIC.TIF"});
  EXPECT_TRUE(fx.host.statusTexts.empty());
}

TEST(SafeSave, KeepsAFileThatHasTheTemporaryName) {
  EditorFixture fx;
  writeFile(fx.file("~SAVE000.TMP"), {1, 2, 3});
  ASSERT_EQ(save(fx, "C:PIC.CUT", saveWholePageCut), 0);
  EXPECT_EQ(readFile(fx.file("~SAVE000.TMP")), std::string("\1\2\3"));
  EXPECT_EQ(folderListing(fx.dir.path(), fx.machine.get()), (std::vector<std::string>{"PIC.CUT", "~SAVE000.TMP"}));
}

// ---- a disk that fills up, at every stage of the file

struct FullDiskCase {
  const char* label;
  SaveCall call;
  uint64_t freeBytes;
};

// The limits are chosen against the finished sizes. A whole-page TIFF is 206430 bytes with its
// rows starting at 10194, so 100 stops before them, 150000 among them and 206429 one byte short of
// the end. The OCR file is 216349 bytes, so 216348 is also one short.
const FullDiskCase kFullDisks[] = {
    {"TiffNothingFits", saveWholePageTiff, 0},
    {"TiffInTheHeader", saveWholePageTiff, 100},
    {"TiffInTheRows", saveWholePageTiff, 150000},
    {"TiffLastByteAtClose", saveWholePageTiff, 206429},
    {"CutInTheRows", saveWholePageCut, 20000},
    {"OcrTrailerAtClose", saveWholePageOcr, 216348},
};

class FullDiskTest : public ::testing::TestWithParam<FullDiskCase> {};

TEST_P(FullDiskTest, OldFileSurvivesAndTheMessageIsShown) {
  const auto& c = GetParam();
  for (bool oldFile : {true, false}) {
    EditorFixture fx;
    fx.page->scramble();
    if (oldFile) writeFile(fx.file("PIC.OUT"), std::vector<uint8_t>(kOld.begin(), kOld.end()));
    fx.machine->dos().setFreeDiskBytes(c.freeBytes);
    EXPECT_EQ(save(fx, "PIC.OUT", c.call), -1);
    EXPECT_EQ(fx.host.statusTexts, std::vector<std::string>{messageText(tess::saveDiskFull)});
    EXPECT_EQ(fx.host.bells, 1);
    if (oldFile) {
      EXPECT_EQ(readFile(fx.file("PIC.OUT")), kOld);
      EXPECT_EQ(folderListing(fx.dir.path(), fx.machine.get()), std::vector<std::string>{"PIC.OUT"});
    } else {
      EXPECT_TRUE(folderListing(fx.dir.path(), fx.machine.get()).empty());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Stages, FullDiskTest, ::testing::ValuesIn(kFullDisks), labelOf<FullDiskCase>);

// The removed temporary file gives its bytes back: a smaller file then fits.
TEST(SafeSave, FailedSaveLeavesItsRoomForTheNext) {
  EditorFixture fx;
  fx.page->fill(0xFF);
  fx.machine->dos().setFreeDiskBytes(150000);
  EXPECT_EQ(save(fx, "PIC.TIF", saveWholePageTiff), -1);
  EXPECT_EQ(save(fx, "PIC.CUT", saveWholePageCut), 0);
  EXPECT_EQ(folderListing(fx.dir.path(), fx.machine.get()), std::vector<std::string>{"PIC.CUT"});
}

// Saves killed before their end leave their temporary files; once every temporary name
// is taken, the oldest of them gives way instead of every later save failing.
TEST(SafeSave, LeftoversOfKilledSavesDoNotUseUpTheNames) {
  EditorFixture fx;
  fx.page->fill(0xFF);
  writeFile(fx.file("PIC.TIF"), std::vector<uint8_t>(kOld.begin(), kOld.end()));
  const auto now = fs::file_time_type::clock::now();
  for (int i = 0; i < 100; ++i) {
    char name[24];  // room for any int, as the compiler cannot always see the bound
    std::snprintf(name, sizeof name, "~SAVE%03d.TMP", i);
    writeFile(fx.file(name), {static_cast<uint8_t>(i)});
    // ~SAVE037.TMP and ~SAVE081.TMP the oldest, by minutes (DOS times are to 2 s).
    const int minutes = i == 37 ? 300 : i == 81 ? 200 : 100 - i;
    fs::last_write_time(fx.file(name), now - std::chrono::minutes(minutes));
  }
  ASSERT_EQ(save(fx, "PIC.TIF", saveWholePageTiff), 0);
  EXPECT_EQ(fs::file_size(fx.file("PIC.TIF")), 206430u);
  const std::vector<std::string> left = folderListing(fx.dir.path(), fx.machine.get());
  EXPECT_EQ(left.size(), 99u) << "the two oldest made room for the new file and the old one aside";
  EXPECT_EQ(std::count(left.begin(), left.end(), "~SAVE037.TMP"), 0);
  EXPECT_EQ(std::count(left.begin(), left.end(), "~SAVE081.TMP"), 0);
  EXPECT_EQ(readFile(fx.file("~SAVE036.TMP")), std::string("\x24"));
}

TEST(SafeSave, NamesDosCannotCreateAreRefused) {
  for (const char* name : {"CON", "\\A", "/X", "A*B.TIF", "..\\PIC.TIF", "1:AB", "TOOLONGNAME.TIF", "Q:PIC.TIF"}) {
    EditorFixture fx;
    EXPECT_EQ(save(fx, name, saveWholePageTiff), -1) << name;
    EXPECT_EQ(fx.host.statusTexts, std::vector<std::string>{messageText(tess::saveCannotOpen)}) << name;
    EXPECT_TRUE(folderListing(fx.dir.path(), fx.machine.get()).empty()) << name;
  }
}

// A target the program could not write itself (here a folder of that name) is left
// alone, as creating over it would have failed.
TEST(SafeSave, TargetThatCannotBeWrittenIsRefused) {
  EditorFixture fx;
  fs::create_directory(fx.file("PIC.TIF"));
  EXPECT_EQ(save(fx, "PIC.TIF", saveWholePageTiff), -1);
  EXPECT_EQ(fx.host.statusTexts, std::vector<std::string>{messageText(tess::saveCannotOpen)});
  EXPECT_TRUE(fs::is_directory(fx.file("PIC.TIF")));
  EXPECT_EQ(folderListing(fx.dir.path(), fx.machine.get()), std::vector<std::string>{"PIC.TIF"});
}

TEST(SafeSave, AnErrorCodeIsAWriteErrorAndAShortCountAFullDisk) {
  EditorFixture fx;
  // The code an earlier call left (a probe for a name that is free) does not count.
  EXPECT_FALSE(pc::DosStream::open(*fx.machine, "FREE.TIF", "rb"));
  // Must come after the failed open and before the writing, so that only errors from the write
  // itself are seen.
  tess::startWrite(*fx.machine);
  // With no error code set, a failed write is put down to a full disk; once a code such as access
  // denied is present, it is reported as a write error.
  EXPECT_EQ(tess::writeFailureMessage(*fx.machine), tess::saveDiskFull);
  fx.machine->dos().setLastError(pc::dosError::accessDenied);
  EXPECT_EQ(tess::writeFailureMessage(*fx.machine), tess::saveWriteError);
}

TEST(SafeSave, AbandonedSaveRemovesItsTemporaryFile) {
  EditorFixture fx;
  {
    tess::SafeSave s(*fx.machine, "PIC.TIF");
    ASSERT_TRUE(s.opened());
    EXPECT_EQ(s.temporaryName(), "~SAVE000.TMP");
    s.stream().write("partial", 7);
  }
  EXPECT_TRUE(folderListing(fx.dir.path(), fx.machine.get()).empty());
}

// ---- real file systems: a small tmpfs that fills up, and one that is read-only

class MountedFolder {
 public:
  // A failed mount is only recorded, since mounting usually needs privileges; the tests ask
  // mounted() and skip or take another way.
  explicit MountedFolder(const fs::path& at, const char* options) : path_(at) {
    fs::create_directories(at);
    mounted_ = ::mount("tmpfs", at.c_str(), "tmpfs", 0, options) == 0;
  }
  ~MountedFolder() {
    // The detaching unmount works even if something still has a file open there, so the enclosing
    // temporary folder can be removed afterwards.
    if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  // A remount changes only the flags, so no source or file system type is given.
  bool makeReadOnly() { return ::mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0; }

 private:
  fs::path path_;
  bool mounted_ = false;
};

TEST(SafeSaveOnDisk, SmallTmpfsFillsUp) {
  testing_support::TempDir outer;
  MountedFolder disk(outer.path() / "disk", "size=64k");
  if (!disk.mounted()) GTEST_SKIP() << "mounting a tmpfs is not permitted here";
  writeFile(outer.path() / "disk" / "PIC.TIF", std::vector<uint8_t>(kOld.begin(), kOld.end()));
  EditorFixture fx(outer.path() / "disk");
  fx.page->scramble();
  EXPECT_EQ(save(fx, "PIC.TIF", saveWholePageTiff), -1);
  EXPECT_EQ(fx.host.statusTexts, std::vector<std::string>{messageText(tess::saveDiskFull)});
  EXPECT_EQ(readFile(outer.path() / "disk" / "PIC.TIF"), kOld);
  EXPECT_EQ(folderListing(outer.path() / "disk", fx.machine.get()), std::vector<std::string>{"PIC.TIF"});
}

TEST(SafeSaveOnDisk, ReadOnlyFolder) {
  testing_support::TempDir outer;
  const fs::path folder = outer.path() / "ro";
  MountedFolder disk(folder, "size=1m");
  bool readOnly = false;
  // The old file must be written before the folder becomes read-only. Where mounting fails, the
  // folder's mode is used instead, but not for root, whom mode bits do not stop.
  if (disk.mounted()) {
    writeFile(folder / "PIC.TIF", std::vector<uint8_t>(kOld.begin(), kOld.end()));
    readOnly = disk.makeReadOnly();
  } else if (::geteuid() != 0) {
    fs::create_directories(folder);
    writeFile(folder / "PIC.TIF", std::vector<uint8_t>(kOld.begin(), kOld.end()));
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    readOnly = true;
  }
  if (!readOnly) GTEST_SKIP() << "no read-only folder can be made here";
  {
    EditorFixture fx(folder);
    EXPECT_EQ(save(fx, "PIC.TIF", saveWholePageTiff), -1);
    EXPECT_EQ(save(fx, "NEW.TIF", saveWholePageTiff), -1);
    // Both saves are refused and each rings the bell, yet the text is expected only once in the
    // list.
    EXPECT_EQ(fx.host.statusTexts, std::vector<std::string>{messageText(tess::saveCannotOpen)});
    EXPECT_EQ(fx.host.bells, 2);
  }
  EXPECT_EQ(readFile(folder / "PIC.TIF"), kOld);
  EXPECT_EQ(folderListing(folder), std::vector<std::string>{"PIC.TIF"});
  std::error_code ec;  // so that the folder can be removed when it was made read-only by its mode
  // On the read-only mount this change fails, and passing the error code keeps it from throwing.
  fs::permissions(folder, fs::perms::owner_all, ec);
}

}  // namespace
}  // namespace files_test
