#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Messages for the terminal and small whole files, through the C library and the
// system. The program uses no iostreams: they build their locale at every start, which
// is a noticeable share of a short headless run.
namespace host {

void printOut(std::string_view text);
void printErr(std::string_view text);

// The whole file; nullopt with errno set when it cannot be read.
std::optional<std::string> readWholeFile(const std::filesystem::path& file);
// All `size` bytes to an open file, with nothing but write(2) (safe in a signal
// handler); false with errno set on failure.
bool writeAll(int fd, const void* data, std::size_t size);
// The bytes as the file, created or emptied first; false with errno set on failure.
bool writeWholeFile(const std::filesystem::path& file, const void* data, std::size_t size);

}  // namespace host
