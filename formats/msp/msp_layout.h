#pragma once
#include <cstddef>
#include <cstdint>

// The layout of MSP files: a 32-byte header of little-endian words, then the rows with
// a set bit white. Version 1 ("DanM") holds the rows as they are; version 2 ("LinS") a
// table of each row's byte count and then each row run-length encoded (0, n, a byte: n
// of it; n: the next n bytes).
namespace tess::msp {

constexpr std::size_t headerBytes = 32;
constexpr char plainSignature[] = "DanM";
constexpr char encodedSignature[] = "LinS";
constexpr std::size_t signatureBytes = 4;

// Byte offsets in the header.
enum Field : std::size_t {
  width = 4,
  height = 6,
  // The exclusive-or of the first twelve header words.
  checksum = 24,
};

constexpr uint8_t runMark = 0;  // in a version 2 row: 0, count, value

}  // namespace tess::msp
