#pragma once
#include <cstddef>
#include <cstdint>

// The layout of OCR files: a 16 KB header that starts with a signature, then a record a
// row (two zero bytes, the row's byte count, the row with a set bit as ink) and an end
// record of three FFh bytes.
namespace tess::ocr {

constexpr std::size_t headerBytes = 16384;
constexpr char signature[] = "MS-200";
constexpr std::size_t signatureBytes = sizeof signature - 1;
// Two header bytes the editor sets to FFh.
constexpr std::size_t markAt = 32;
constexpr std::size_t markBytes = 2;

constexpr std::size_t recordHeaderBytes = 3;  // 0, 0, the row's byte count
constexpr uint8_t endByte = 0xFF;             // three of them end the rows

}  // namespace tess::ocr
