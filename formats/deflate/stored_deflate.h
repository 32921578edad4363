#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace formats {

// A zlib stream of stored (uncompressed) deflate blocks: what PNG and PDF readers
// accept as compressed data, made without zlib (which the browser build lacks).
std::vector<uint8_t> zlibStored(const uint8_t* data, std::size_t size);
// The bound zlibStored keeps to for `size` bytes.
std::size_t zlibStoredBound(std::size_t size);

// CRC-32 as PNG chunks carry it, continued from `crc` (0 to start).
uint32_t crc32(uint32_t crc, const uint8_t* data, std::size_t size);

}  // namespace formats
