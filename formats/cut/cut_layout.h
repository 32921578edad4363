#pragma once
#include <cstddef>
#include <cstdint>

// The layout of CUT files: a header of three little-endian words (width, height, 0),
// then a line a row: the count of the bytes after it, run codes and a 0. A code 80h + n
// and a value is n equal pixels; n without the high bit, n single values. A pixel is
// FFh when white, 00h when black.
namespace tess::cut {

constexpr std::size_t headerBytes = 6;
constexpr uint8_t runCode = 0x80;
constexpr uint32_t maxCount = 127;  // pixels of one code
constexpr uint8_t endOfLine = 0;

}  // namespace tess::cut
