#pragma once
#include <sys/stat.h>
#include <time.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/dos_names.h"

namespace pc {

class Machine;

// The drives and the file handles of DOS over the host folders the drives map to.
// Every name goes through dosNames::parse and is looked up in the listing of the
// drive's folder, so no call can reach a file outside a mapped folder.
class DosFiles {
 public:
  static constexpr int handleCount = 20;  // FILES=20; 0 to 4 are the standard devices

  struct Result {
    uint16_t error = 0;  // 0, or the DOS error code
    uint32_t value = 0;  // handle, byte count or file position
  };

  // Where a name leads: the host file (existing, or the one a create would make).
  struct Location {
    uint16_t error = 0;
    char drive = 0;
    std::filesystem::path path;
    bool exists = false;
    bool isFolder = false;  // a sub-folder of that name, which no file call may touch
    std::string dosName;    // "C:NAME.EXT"
  };

  explicit DosFiles(Machine& machine);
  ~DosFiles();
  DosFiles(const DosFiles&) = delete;
  DosFiles& operator=(const DosFiles&) = delete;

  // Drives, numbered from 0 for A:.
  int currentDrive() const { return currentDrive_; }
  int logicalDrives() const;
  void selectDrive(int drive);
  bool isMapped(char drive) const;

  Location locate(std::string_view name) const;
  Location locateIn(char drive, std::string_view name) const;

  Result create(std::string_view name, uint16_t attributes);
  Result open(std::string_view name, uint8_t access);
  Result close(uint16_t handle);
  // Transfers between a handle and the address space at a linear address.
  Result read(uint16_t handle, uint32_t address, uint16_t count);
  Result write(uint16_t handle, uint32_t address, uint16_t count);
  Result seek(uint16_t handle, uint8_t origin, uint32_t offset);
  Result remove(std::string_view name);
  // DOS never renames onto an existing file, so a program that replaces a file renames
  // the old one aside first and then the new one in. The old name keeps the old file
  // (a second link) until the program's next call, which drops it as the rename said;
  // a rename onto that name as the next call replaces it in one step instead (the new
  // file's data flushed first, the folder after), so that a program killed at any
  // moment leaves the name holding the old file or the new one, never nothing.
  Result rename(std::string_view oldName, std::string_view newName);
  // The search state lives in the 43-byte record at `dta`, as DOS kept it.
  Result findFirst(std::string_view pattern, uint16_t attributes, uint32_t dta);
  Result findNext(uint32_t dta);

  // DOS closes what the program left open when it ends.
  void closeAll();
  // Drops the old name of a file renamed aside (see rename).
  void settleAside();
  // What writes may still add to the disks before they are full; nullopt: the host's
  // real free space decides.
  void setFreeDiskBytes(std::optional<uint64_t> bytes) { freeDiskBytes_ = bytes; }

 private:
  enum class Device { file, console, aux, printer };
  struct OpenFile {
    Device device = Device::file;
    int fd = -1;
    uint8_t access = 2;  // 0 read, 1 write, 2 both
    std::string dosName;
    bool traceWrites = false;  // created, or written to
    uint64_t bytesWritten = 0;
  };
  struct Entry {
    dosNames::DosName name;
    std::filesystem::path path;
    bool isFolder = false;
  };

  // The host names in a folder.
  struct FolderNames {
    std::filesystem::path folder;
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{}, changed{};
    bool kept = false;  // trusted while the folder's times stand still
    std::vector<std::string> names;
  };
  // Listing a folder costs by its size (milliseconds for thousands of files), and a
  // program opens one file after another: the names are kept while the folder is seen
  // unchanged. Null when the folder cannot be read.
  const FolderNames* folderNames(const std::filesystem::path& folder) const;

  std::optional<std::filesystem::path> folderOf(char drive, uint16_t& error) const;
  std::vector<Entry> list(const std::filesystem::path& folder) const;
  // The entry of list(folder) that has this name, if any.
  std::optional<Entry> find(const std::filesystem::path& folder, const dosNames::DosName& name) const;
  Result openHost(const std::filesystem::path& path, int flags, uint8_t access, std::string dosName,
                  bool traceWrites);
  OpenFile* handleEntry(uint16_t handle);
  Result writeFile(OpenFile& f, const uint8_t* data, uint16_t count);
  void finishClose(OpenFile& f);

  // A file renamed aside whose old name still links to it.
  struct Aside {
    std::filesystem::path oldPath, asidePath;
  };
  bool isAsideOldName(const std::filesystem::path& path) const { return aside_ && aside_->oldPath == path; }

  Machine& machine_;
  int currentDrive_;
  std::optional<Aside> aside_;
  std::array<std::optional<OpenFile>, handleCount> handles_;
  std::optional<uint64_t> freeDiskBytes_;
  mutable std::vector<FolderNames> folderNames_;
};

// Whether a listing taken at `listedAt` of a folder whose times are `folder` stays
// right for as long as those times do not move. Timestamps are coarse (a clock tick; two
// seconds on FAT): a folder changed shortly before the listing may change again without
// its times moving, so only a folder older than that is kept.
bool listingKeepsWhileUnchanged(const struct stat& folder, const timespec& listedAt);

}  // namespace pc
