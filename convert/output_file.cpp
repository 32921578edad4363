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

sys::Status checkTarget(const std::string& path, Replace replace) {
  struct stat st {};
  if (replace == Replace::keep && ::lstat(path.c_str(), &st) == 0)
    return sys::fail(path + " exists (--force replaces it)");
  if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return sys::fail(path + " is a folder");
  return {};
}

// `fill` writes the temporary file (open as fd); a failure leaves nothing behind.
sys::Status writeThroughTemporary(const std::string& path, Replace replace,
                                  const std::function<sys::Status(int fd)>& fill) {
  if (const sys::Status target = checkTarget(path, replace); !target) return target;
  sys::Result<sys::FileBeside> out = sys::FileBeside::create(path);
  if (!out) return out.failure();
  if (const sys::Status filled = fill(out->fd()); !filled) return filled;
  const int error = out->finish(replace, sys::Sync::none);
  if (error == 0) return {};
  errno = error;
  return error == EEXIST && replace == Replace::keep ? sys::fail(path + " exists (--force replaces it)")
                                                     : sys::fail(reason("cannot write " + path));
}

}  // namespace

sys::Status writeOutputFile(const std::string& path, const std::vector<uint8_t>& bytes, Replace replace) {
  if (path == "-") {
    if (!sys::writeAll(STDOUT_FILENO, bytes.data(), bytes.size()))
      return sys::fail(reason("cannot write standard output"));
    return {};
  }
  return writeThroughTemporary(path, replace, [&](int fd) -> sys::Status {
    if (!sys::writeAll(fd, bytes.data(), bytes.size())) return sys::fail(reason("cannot write " + path));
    return {};
  });
}

sys::Status writeOutputFile(const std::string& path,
                            const std::function<sys::Status(tess::ByteSink&)>& encode, Replace replace) {
  if (path == "-") {
    tess::MemorySink sink;
    if (const sys::Status encoded = encode(sink); !encoded) return encoded;
    return writeOutputFile(path, sink.bytes(), replace);
  }
  return writeThroughTemporary(path, replace, [&](int fd) -> sys::Status {
    FileSink sink(fd);
    const sys::Status encoded = encode(sink);
    // A writer that stopped because the file could not take its bytes says so.
    if ((!encoded && sink.error()) || (encoded && !sink.flush())) {
      errno = sink.error();
      return sys::fail(reason("cannot write " + path));
    }
    return encoded;
  });
}

}  // namespace convert
