#include "output_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "formats/picture.h"
#include "sys/files.h"

namespace convert {

namespace {

std::string reason(const std::string& what) { return what + ": " + std::strerror(errno); }

}  // namespace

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
      if (!sys::writeAll(fd_, p, count)) {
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
    if (used_ && !sys::writeAll(fd_, buffer_, used_)) {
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

void checkTarget(const std::string& path, Replace replace) {
  struct stat st {};
  if (replace == Replace::keep && ::lstat(path.c_str(), &st) == 0)
    throw formats::Error(path + " exists (--force replaces it)");
  if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) throw formats::Error(path + " is a folder");
}

// `fill` writes the temporary file (open as fd) and returns 0, or the errno of a
// failed write; it may throw Error.
void writeThroughTemporary(const std::string& path, Replace replace, const std::function<int(int fd)>& fill) {
  checkTarget(path, replace);
  sys::Result<sys::FileBeside> out = sys::FileBeside::create(path);
  if (!out) throw formats::Error(out.error());
  if (const int writeErrno = fill(out->fd())) {
    errno = writeErrno;
    throw formats::Error(reason("cannot write " + path));
  }
  const int error = out->finish(replace, sys::Sync::none);
  if (error == 0) return;
  errno = error;
  throw error == EEXIST && replace == Replace::keep ? formats::Error(path + " exists (--force replaces it)")
                                                    : formats::Error(reason("cannot write " + path));
}

}  // namespace

void writeOutputFile(const std::string& path, const std::vector<uint8_t>& bytes, Replace replace) {
  if (path == "-") {
    if (!sys::writeAll(STDOUT_FILENO, bytes.data(), bytes.size()))
      throw formats::Error(reason("cannot write standard output"));
    return;
  }
  writeThroughTemporary(path, replace,
                        [&](int fd) { return sys::writeAll(fd, bytes.data(), bytes.size()) ? 0 : errno; });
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
    } catch (const formats::Error&) {
      // A writer that stopped because the file could not take its bytes says so.
      if (sink.error()) return sink.error();
      throw;
    }
    return sink.flush() ? 0 : sink.error();
  });
}

}  // namespace convert
