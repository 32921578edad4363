#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

namespace host {

// Writes `size` bytes as `file`: into FILE.part beside it first, renamed over the file
// once complete, so that a reader never finds half a file and a failed write leaves
// the old file as it was. On failure returns false with a one-line reason.
bool replaceFile(const std::filesystem::path& file, const void* data, std::size_t size, std::string* error);

}  // namespace host
