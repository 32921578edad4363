#include "output_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "convert/picture.h"
#include "host/console.h"

namespace convert {

namespace {

// The temporary files being written, for removal when a signal ends the program: a
// table of plain pointers, so that it costs nothing at start and a handler may read it.
constexpr int maxTemporaries = 1024;
std::atomic<const char*> temporaries[maxTemporaries];

class TemporaryName {
 public:
  explicit TemporaryName(const std::string& name) {
    for (int i = 0; i < maxTemporaries; ++i) {
      const char* expected = nullptr;
      if (temporaries[i].compare_exchange_strong(expected, name.c_str())) {
        slot_ = i;
        return;
      }
    }
  }
  ~TemporaryName() {
    if (slot_ >= 0) temporaries[slot_].store(nullptr);
  }
  TemporaryName(const TemporaryName&) = delete;
  TemporaryName& operator=(const TemporaryName&) = delete;

 private:
  int slot_ = -1;
};

std::string reason(const std::string& what) { return what + ": " + std::strerror(errno); }

}  // namespace

void removeTemporaryFiles() {
  for (const auto& t : temporaries)
    if (const char* name = t.load()) ::unlink(name);
}

namespace {

// Buffers the writers' rows into blocks for the file. A failed write is kept (its
// errno) and takes nothing more.
class FileSink final : public tess::ByteSink {
 public:
  explicit FileSink(int fd) : fd_(fd) {}
  std::size_t write(const void* data, std::size_t count) override {
    if (error_) return 0;
    const auto* p = static_cast<const uint8_t*>(data);
    if (used_ + count > sizeof buffer_ && !flush()) return 0;
    if (count >= sizeof buffer_) {
      if (!host::writeAll(fd_, p, count)) {
        error_ = errno;
        return 0;
      }
      return count;
    }
    std::memcpy(buffer_ + used_, p, count);
    used_ += count;
    return count;
  }
  bool flush() {
    if (error_) return false;
    if (used_ && !host::writeAll(fd_, buffer_, used_)) {
      error_ = errno;
      return false;
    }
    used_ = 0;
    return true;
  }
  int error() const { return error_; }

 private:
  int fd_;
  int error_ = 0;
  std::size_t used_ = 0;
  uint8_t buffer_[32 * 1024];
};

// A new file PREFIX and six letters, made with the mode a plain new file gets (no
// change of mode afterwards, which would be one more update of the file system's
// journal). O_EXCL makes it ours alone: a name that exists, even as a link, is never
// opened. Returns the descriptor, or -1 with errno.
int createTemporary(const std::string& prefix, std::string& name) {
  static std::atomic<uint64_t> counter{0};
  uint64_t seed = static_cast<uint64_t>(::getpid()) << 32 ^ static_cast<uint64_t>(::time(nullptr)) ^
                  reinterpret_cast<uintptr_t>(&name);
  static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    // splitmix64 of the seed and a count: a different name each try and each thread.
    uint64_t z = seed + 0x9E3779B97F4A7C15ull * (counter.fetch_add(1) + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    name = prefix;
    for (int i = 0; i < 6; ++i, z /= 62) name += letters[z % 62];
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

void checkTarget(const std::string& path, Replace replace) {
  struct stat st {};
  if (replace == Replace::keep && ::lstat(path.c_str(), &st) == 0)
    throw Error(path + " exists (--force replaces it)");
  if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) throw Error(path + " is a folder");
}

// `fill` writes the temporary file (open as fd) and returns 0, or the errno of a
// failed write; it may throw Error.
void writeThroughTemporary(const std::string& path, Replace replace, const std::function<int(int fd)>& fill) {
  checkTarget(path, replace);
  const std::size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string temp;
  const int fd = createTemporary(dir + "." + base + ".", temp);
  if (fd < 0) throw Error(reason("cannot write " + path));
  TemporaryName registered(temp);
  int writeErrno = 0;
  try {
    writeErrno = fill(fd);
  } catch (...) {
    ::close(fd);
    ::unlink(temp.c_str());
    throw;
  }
  if (::close(fd) != 0 || writeErrno) {
    if (writeErrno) errno = writeErrno;
    const Error e(reason("cannot write " + path));
    ::unlink(temp.c_str());
    throw e;
  }
  if (replace == Replace::replace) {
    if (::rename(temp.c_str(), path.c_str()) != 0) {
      const Error e(reason("cannot write " + path));
      ::unlink(temp.c_str());
      throw e;
    }
    return;
  }
  // Without --force the name is taken only when it is still free: a file that
  // appeared meanwhile is not replaced.
  if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) return;
  if (errno == EINVAL || errno == ENOSYS) {
    if (::link(temp.c_str(), path.c_str()) == 0) {
      ::unlink(temp.c_str());
      return;
    }
  }
  const Error e(errno == EEXIST ? Error(path + " exists (--force replaces it)")
                                : Error(reason("cannot write " + path)));
  ::unlink(temp.c_str());
  throw e;
}

}  // namespace

void writeOutputFile(const std::string& path, const std::vector<uint8_t>& bytes, Replace replace) {
  if (path == "-") {
    if (!host::writeAll(STDOUT_FILENO, bytes.data(), bytes.size()))
      throw Error(reason("cannot write standard output"));
    return;
  }
  writeThroughTemporary(path, replace,
                        [&](int fd) { return host::writeAll(fd, bytes.data(), bytes.size()) ? 0 : errno; });
}

void writeOutputFile(const std::string& path, const std::function<void(tess::ByteSink&)>& encode,
                     Replace replace) {
  if (path == "-") {
    tess::MemorySink sink;
    encode(sink);
    writeOutputFile(path, sink.bytes(), replace);
    return;
  }
  writeThroughTemporary(path, replace, [&](int fd) {
    FileSink sink(fd);
    try {
      encode(sink);
    } catch (const Error&) {
      // A writer that stopped because the file could not take its bytes says so.
      if (sink.error()) return sink.error();
      throw;
    }
    return sink.flush() ? 0 : sink.error();
  });
}

}  // namespace convert
