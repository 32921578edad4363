#include "sys/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace sys {

namespace {

Failure failWithErrno() { return fail(std::strerror(errno)); }

// Closes `fd` keeping the errno of what failed before.
void closeKeepingErrno(int fd) {
  const int saved = errno;
  ::close(fd);
  errno = saved;
}

}  // namespace

Result<std::string> readWholeFile(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return failWithErrno();
  std::string text;
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      closeKeepingErrno(fd);
      return failWithErrno();
    }
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return text;
}

Result<std::vector<uint8_t>> readFileBytes(const std::string& path, std::size_t maxBytes) {
  const bool standardInput = path == "-";
  const int fd = standardInput ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return failWithErrno();
  struct FdCloser {
    int fd;
    bool own;
    ~FdCloser() {
      if (own) ::close(fd);
    }
  } closer{fd, !standardInput};
  struct stat st {};
  if (::fstat(fd, &st) != 0) return failWithErrno();
  if (S_ISDIR(st.st_mode)) return fail("is a folder");
  std::vector<uint8_t> bytes;
  if (S_ISREG(st.st_mode)) {
    if (static_cast<std::size_t>(st.st_size) > maxBytes) return fail("the file is too large");
    bytes.resize(static_cast<std::size_t>(st.st_size));
  } else {
    bytes.resize(std::min<std::size_t>(1 << 16, maxBytes));
  }
  std::size_t have = 0;
  for (;;) {
    if (have == bytes.size()) {
      if (!S_ISREG(st.st_mode) && bytes.size() < maxBytes) {
        bytes.resize(std::min(bytes.size() * 2, maxBytes));
      } else {
        // A regular file that grew while read: what was there at the start is the file.
        if (S_ISREG(st.st_mode)) break;
        return fail("the input is too large");
      }
    }
    const Result<std::size_t> n = readUpTo(fd, bytes.data() + have, bytes.size() - have);
    if (!n) return n.failure();
    if (*n == 0) break;
    have += *n;
  }
  bytes.resize(have);
  return bytes;
}

Result<std::size_t> readUpTo(int fd, uint8_t* into, std::size_t count) {
  std::size_t have = 0;
  while (have < count) {
    const ssize_t n = ::read(fd, into + have, count - have);
    if (n < 0) {
      if (errno == EINTR) continue;
      return failWithErrno();
    }
    if (n == 0) break;
    have += static_cast<std::size_t>(n);
  }
  return have;
}

bool writeAll(int fd, const void* data, std::size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

Status writeWholeFile(const std::filesystem::path& file, const void* data, std::size_t size) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return failWithErrno();
  if (!writeAll(fd, data, size)) {
    closeKeepingErrno(fd);
    return failWithErrno();
  }
  if (::close(fd) != 0) return failWithErrno();
  return {};
}

}  // namespace sys
