/*
 * Stores a buffer under a file name in two steps, write then rename; if either step fails, the
 * partial file is deleted and the optional error string filled.
 */
#include "host/replace_file.h"

#include <cerrno>
#include <cstring>

#include "host/console.h"

namespace host {

namespace fs = std::filesystem;

bool replaceFile(const fs::path& file, const void* data, std::size_t size, std::string* error) {
  fs::path temp = file;
  temp += ".part";
  if (!writeWholeFile(temp, data, size)) {
    if (error) *error = "cannot write " + file.string() + ": " + std::strerror(errno);
    std::error_code ec;
    fs::remove(temp, ec);
    return false;
  }
  std::error_code ec;
  fs::rename(temp, file, ec);
  if (ec) {
    if (error) *error = "cannot write " + file.string() + ": " + ec.message();
    // The remove reuses ec, so the message has to be built first.
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace host
