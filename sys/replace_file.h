#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "sys/result.h"

// Writing a file beside its place and renaming it over the old one once complete, so
// that a reader never finds half a file and a failed write leaves the old file as it
// was. The one way the programs replace a file.
namespace sys {

// Replace::keep takes the name only while it is free: a file that appeared meanwhile is
// not replaced.
enum class Replace : uint8_t { keep, replace };
// Sync::durable: the file, and after the rename its folder, reach the disk before the
// call returns (a copy that must outlive a crash); Sync::none leaves it to the system.
enum class Sync : uint8_t { none, durable };

// The temporary name beside `path`: "DIR/.NAME." and six letters, new at every call.
std::string temporaryNameBeside(const std::string& path);

// Closes `fd` (open on `temp`), syncs it when asked, and renames it to `final`; on
// failure `temp` is removed. 0, or the errno of the failure (EEXIST: Replace::keep met
// a file). System calls only: safe in a signal handler.
int finishBeside(int fd, const char* temp, const char* final, Replace replace, Sync sync);

// The parts of finishBeside for a caller that picks among names: renames `temp` to
// `final` only while that name is free, keeping `temp` on failure (EEXIST: taken); and
// the fsync of the folder that holds `path`. 0 or the errno. Safe in a signal handler.
int renameIfFree(const char* temp, const char* final);
int syncFolderOf(const char* path);

// A new temporary file beside its place, ours alone (O_EXCL), with the mode a plain new
// file gets. Removed unless finished; while open it is on the list that
// removeTemporaryFiles empties.
class FileBeside {
 public:
  // Failure: "cannot write PATH: REASON".
  static Result<FileBeside> create(const std::string& path);
  FileBeside(FileBeside&& other) noexcept;
  FileBeside& operator=(FileBeside&&) = delete;
  ~FileBeside();

  int fd() const { return fd_; }
  const std::string& path() const { return path_; }
  // See finishBeside. The file is closed and off the list afterwards whatever happens.
  int finish(Replace replace, Sync sync);

 private:
  FileBeside(std::string path, std::string temp, int fd);
  void unregister();
  std::string path_;
  std::string temp_;
  int fd_ = -1;
  int slot_ = -1;
};

// Removes the temporary files still being written; safe in a signal handler.
void removeTemporaryFiles();

// For a program that ends on a signal: SIGINT, SIGTERM and SIGHUP, and a fault in any
// thread (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT), first remove the temporary files,
// then take their course as before (the handler that was there, or the default).
void removeTemporaryFilesOnSignals();

// The bytes as `file`, through a temporary file beside it. Failure: "cannot write FILE:
// REASON".
Status replaceFile(const std::filesystem::path& file, const void* data, std::size_t size,
                   Sync sync = Sync::none);

}  // namespace sys
