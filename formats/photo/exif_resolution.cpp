#include <cstring>

#include "formats/detail/byte_reader.h"
#include "formats/photo/photo_readers.h"

namespace formats {

std::optional<Resolution> exifResolution(std::span<const uint8_t> exif) {
  if (exif.size() >= 6 && std::memcmp(exif.data(), "Exif\0\0", 6) == 0) exif = exif.subspan(6);
  if (exif.size() < 8) return std::nullopt;
  const bool little = exif[0] == 'I' && exif[1] == 'I';
  if (!little && !(exif[0] == 'M' && exif[1] == 'M')) return std::nullopt;
  auto u16 = [&](std::size_t at) -> uint32_t {
    if (at + 2 > exif.size()) return 0;
    return little ? exif[at] | exif[at + 1] << 8 : exif[at] << 8 | exif[at + 1];
  };
  auto u32 = [&](std::size_t at) -> uint32_t {
    if (at + 4 > exif.size()) return 0;
    return little ? u16(at) | u16(at + 2) << 16 : u16(at) << 16 | u16(at + 2);
  };
  const std::size_t directory = u32(4);
  if (directory + 2 > exif.size()) return std::nullopt;
  const uint32_t entries = u16(directory);
  double x = 0, y = 0;
  uint32_t unit = 2;  // inches unless it says otherwise
  for (uint32_t e = 0; e < entries; ++e) {
    const std::size_t at = directory + 2 + std::size_t{e} * 12;
    if (at + 12 > exif.size()) break;
    const uint32_t tag = u16(at), type = u16(at + 2);
    if ((tag == 282 || tag == 283) && type == 5) {
      const std::size_t value = u32(at + 8);
      const uint32_t num = u32(value), den = u32(value + 4);
      if (value + 8 <= exif.size() && den != 0) (tag == 282 ? x : y) = static_cast<double>(num) / den;
    } else if (tag == 296 && type == 3) {
      unit = u16(at + 8);
    }
  }
  if (unit == 3) {
    x *= 2.54;
    y *= 2.54;
  } else if (unit != 2) {
    return std::nullopt;
  }
  if (x <= 0 || y <= 0 || x > 100000 || y > 100000) return std::nullopt;
  return Resolution{x, y};
}

}  // namespace formats
