/*
 * File access goes through raw system calls, repeated until everything has passed, so callers get
 * whole results, and errno still holds the cause after a failure. writeWholeFile builds on
 * writeAll, which leaves its descriptor open for the caller to close.
 */
#include "host/console.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace host {

void printOut(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }

void printErr(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stderr); }

std::optional<std::string> readWholeFile(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string text;
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      // close may overwrite errno, which the caller reads for the cause.
      const int saved = errno;
      ::close(fd);
      errno = saved;
      return std::nullopt;
    }
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return text;
}

bool writeAll(int fd, const void* data, std::size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of 0 bytes sets no errno, and retrying could loop forever.
      if (n == 0) errno = EIO;
      return false;
    }
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool writeWholeFile(const std::filesystem::path& file, const void* data, std::size_t size) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  if (!writeAll(fd, data, size)) {
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return false;
  }
  // Some file systems report a failed write only at close.
  return ::close(fd) == 0;
}

}  // namespace host
