#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "sys/result.h"

// Whole files through the system calls.
namespace sys {

// The whole file. The reason is strerror(errno), errno left set.
Result<std::string> readWholeFile(const std::filesystem::path& file);
// The whole file, or standard input for "-", of at most `maxBytes` (a regular file that
// grows while read is taken as it was at the start). The reason is one line without the
// file's name.
Result<std::vector<uint8_t>> readFileBytes(const std::string& path, std::size_t maxBytes);
// Up to `count` bytes of `fd` into `into`, fewer at its end.
Result<std::size_t> readUpTo(int fd, uint8_t* into, std::size_t count);

// All `size` bytes to an open file, with nothing but write(2): safe in a signal handler,
// so no Result (which allocates its reason); false with errno set on failure.
bool writeAll(int fd, const void* data, std::size_t size);
// The bytes as the file, created or emptied first. The reason is strerror(errno).
Status writeWholeFile(const std::filesystem::path& file, const void* data, std::size_t size);

}  // namespace sys
