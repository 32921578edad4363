#include "formats/deflate/stored_deflate.h"

#include <algorithm>
#include <array>

namespace formats {
namespace {

constexpr std::size_t maxStoredBlock = 65535;

uint32_t adler32(const uint8_t* data, std::size_t size) {
  constexpr uint32_t modulus = 65521;
  uint32_t a = 1, b = 0;
  for (std::size_t i = 0; i < size; ++i) {
    a = (a + data[i]) % modulus;
    b = (b + a) % modulus;
  }
  return (b << 16) | a;
}

std::array<uint32_t, 256> crcTable() {
  std::array<uint32_t, 256> t{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[n] = c;
  }
  return t;
}

}  // namespace

std::size_t zlibStoredBound(std::size_t size) {
  const std::size_t blocks = size / maxStoredBlock + 1;
  return 2 + size + 5 * blocks + 4;
}

std::vector<uint8_t> zlibStored(const uint8_t* data, std::size_t size) {
  std::vector<uint8_t> out;
  out.reserve(zlibStoredBound(size));
  // CMF: deflate with a 32 KiB window; FLG: fastest, no dictionary, check bits.
  out.push_back(0x78);
  out.push_back(0x01);
  std::size_t done = 0;
  do {
    const std::size_t n = std::min(maxStoredBlock, size - done);
    const bool last = done + n == size;
    out.push_back(last ? 1 : 0);
    out.push_back(static_cast<uint8_t>(n));
    out.push_back(static_cast<uint8_t>(n >> 8));
    out.push_back(static_cast<uint8_t>(~n));
    out.push_back(static_cast<uint8_t>(~n >> 8));
    out.insert(out.end(), data + done, data + done + n);
    done += n;
  } while (done < size);
  const uint32_t check = adler32(data, size);
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(check >> shift));
  return out;
}

uint32_t crc32(uint32_t crc, const uint8_t* data, std::size_t size) {
  static const std::array<uint32_t, 256> table = crcTable();
  uint32_t c = crc ^ 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

}  // namespace formats
