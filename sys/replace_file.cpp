#include "sys/replace_file.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <iterator>

#include "sys/files.h"

namespace sys {

namespace {

// The temporary files being written, for removal when a signal ends the program: a
// table of plain pointers, so that it costs nothing at start and a handler may read it.
constexpr int maxTemporaries = 1024;
std::atomic<const char*> temporaries[maxTemporaries];

int registerTemporary(const char* name) {
  for (int i = 0; i < maxTemporaries; ++i) {
    const char* expected = nullptr;
    if (temporaries[i].compare_exchange_strong(expected, name)) return i;
  }
  return -1;
}

// The folder of `path`, for its fsync: "." for a bare name.
int openFolderOf(const char* path) {
  const char* slash = std::strrchr(path, '/');
  if (!slash) return ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  char dir[4096];
  const std::size_t length = slash == path ? 1 : static_cast<std::size_t>(slash - path);
  if (length >= sizeof dir) {
    errno = ENAMETOOLONG;
    return -1;
  }
  std::memcpy(dir, path, length);
  dir[length] = '\0';
  return ::open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

int failed(const char* temp) {
  const int saved = errno;
  ::unlink(temp);
  return saved ? saved : EIO;
}

}  // namespace

// Where the system or the file system has no renameat2 with its flags, a hard link takes
// the name only while it is free.
int renameIfFree(const char* temp, const char* final) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, temp, AT_FDCWD, final, RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
  if (::link(temp, final) != 0) return errno;
  ::unlink(temp);
  return 0;
}

int syncFolderOf(const char* path) {
  const int dir = openFolderOf(path);
  if (dir < 0) return errno;
  const bool synced = ::fsync(dir) == 0;
  const int saved = errno;
  ::close(dir);
  return synced ? 0 : saved;
}

std::string temporaryNameBeside(const std::string& path) {
  static std::atomic<uint64_t> counter{0};
  const uint64_t seed = static_cast<uint64_t>(::getpid()) << 32 ^ static_cast<uint64_t>(::time(nullptr)) ^
                        reinterpret_cast<uintptr_t>(&path);
  // splitmix64 of the seed and a count: a different name each call and each thread.
  uint64_t z = seed + 0x9E3779B97F4A7C15ull * (counter.fetch_add(1) + 1);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  const std::size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string name = dir + "." + base + ".";
  for (int i = 0; i < 6; ++i, z /= 62) name += letters[z % 62];
  return name;
}

int finishBeside(int fd, const char* temp, const char* final, Replace replace, Sync sync) {
  if (sync == Sync::durable && ::fsync(fd) != 0) {
    ::close(fd);
    return failed(temp);
  }
  if (::close(fd) != 0) return failed(temp);
  if (replace == Replace::replace) {
    if (::rename(temp, final) != 0) return failed(temp);
  } else if (const int error = renameIfFree(temp, final)) {
    errno = error;
    return failed(temp);
  }
  return sync == Sync::durable ? syncFolderOf(final) : 0;
}

FileBeside::FileBeside(std::string path, std::string temp, int fd)
    : path_(std::move(path)), temp_(std::move(temp)), fd_(fd) {
  slot_ = registerTemporary(temp_.c_str());
}

FileBeside::FileBeside(FileBeside&& other) noexcept
    : path_(std::move(other.path_)), temp_(std::move(other.temp_)), fd_(other.fd_) {
  // The moved string may live elsewhere now: the list is told its new place.
  other.unregister();
  other.fd_ = -1;
  slot_ = registerTemporary(temp_.c_str());
}

FileBeside::~FileBeside() {
  unregister();
  if (fd_ >= 0) {
    ::close(fd_);
    ::unlink(temp_.c_str());
  }
}

void FileBeside::unregister() {
  if (slot_ >= 0) temporaries[slot_].store(nullptr);
  slot_ = -1;
}

Result<FileBeside> FileBeside::create(const std::string& path) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string temp = temporaryNameBeside(path);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return FileBeside(path, std::move(temp), fd);
    if (errno != EEXIST) break;
  }
  return failErrno("cannot write " + path);
}

int FileBeside::finish(Replace replace, Sync sync) {
  const int fd = fd_;
  fd_ = -1;
  const int error = finishBeside(fd, temp_.c_str(), path_.c_str(), replace, sync);
  unregister();
  return error;
}

void removeTemporaryFiles() {
  for (const auto& t : temporaries)
    if (const char* name = t.load()) ::unlink(name);
}

namespace {

constexpr int endingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction before[std::size(endingSignals)];

void removeThenGoOn(int signal, siginfo_t* info, void*) {
  removeTemporaryFiles();
  for (std::size_t i = 0; i < std::size(endingSignals); ++i)
    if (endingSignals[i] == signal) ::sigaction(signal, &before[i], nullptr);
  // A signal that was sent comes again, now to the handler before; a fault comes again
  // by itself when the instruction that caused it runs once more.
  if (info == nullptr || info->si_code <= 0) ::raise(signal);
}

}  // namespace

void removeTemporaryFilesOnSignals() {
  struct sigaction action {};
  action.sa_sigaction = removeThenGoOn;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < std::size(endingSignals); ++i)
    ::sigaction(endingSignals[i], &action, &before[i]);
}

Status replaceFile(const std::filesystem::path& file, const void* data, std::size_t size, Sync sync) {
  Result<FileBeside> out = FileBeside::create(file.string());
  if (!out) return out.failure();
  if (!writeAll(out->fd(), data, size)) return failErrno("cannot write " + file.string());
  if (const int error = out->finish(Replace::replace, sync)) {
    errno = error;
    return failErrno("cannot write " + file.string());
  }
  return {};
}

}  // namespace sys
