#pragma once
#include <cstddef>
#include <cstdint>

// The layout of GEM IMG files, one plane: a header of big-endian words, then per row,
// or per run of equal rows, codes with a set bit as ink.
namespace tess::img {

// The header's words, by their index.
enum Word : std::size_t {
  version = 0,
  headerWords = 1,  // the header's length in words, at least 8
  planes = 2,
  patternLength = 3,
  pixelWidth = 4,  // micrometres
  pixelHeight = 5,
  width = 6,
  height = 7,
};
constexpr std::size_t minHeaderWords = 8;
constexpr std::size_t maxPatternLength = 8;

// The codes: 00 00 FF n repeats the next row n times; 00 n and a pattern, n patterns;
// 80 n and n bytes as they are; any other byte a run of (byte & 7Fh) bytes, black when
// the high bit is set.
constexpr uint8_t patternRun = 0x00;
constexpr uint8_t rowRepeatMark = 0xFF;  // after 00 00
constexpr uint8_t literalRun = 0x80;
constexpr uint8_t solidBlack = 0x80;
constexpr uint8_t solidCount = 0x7F;

}  // namespace tess::img
