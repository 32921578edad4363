#include "host/recovery_image.h"

#include <cstring>

#include "files/tiff_layout.h"
#include "pc/memory.h"

namespace host {

void PageImage::compose(uint8_t* out) const {
  const std::size_t rowBytes = fileRowBytes();
  for (uint32_t row = 0; row < layout.height; ++row) {
    std::memcpy(out + rowBytes * row, memory + layout.rowAddress(row), rowBytes);
  }
  if (!screen) return;
  const pc::ViewOnScreen& v = screen->view;
  for (uint32_t r = 0; r < v.height; ++r) {
    const uint32_t row = v.pageRow + r;
    if (row >= layout.height) break;
    for (uint32_t b = 0; b < v.widthBytes; ++b) {
      const uint32_t column = v.pageColumnByte + b;
      if (column >= rowBytes) break;
      out[rowBytes * row + column] = screen->bytes[std::size_t{v.widthBytes} * r + b];
    }
  }
}

uint64_t pictureChecksum(const uint8_t* picture, std::size_t size) {
  uint64_t h = 0xcbf29ce484222325u;
  for (std::size_t i = 0; i < size; ++i) {
    h ^= picture[i];
    h *= 0x100000001b3u;
  }
  return h;
}

bool pictureBlank(const uint8_t* picture, std::size_t rowBytes, uint16_t width, uint16_t height) {
  const std::size_t fullBytes = width / 8u;
  const uint8_t lastMask = static_cast<uint8_t>(0xFF00u >> (width % 8u));
  for (std::size_t row = 0; row < height; ++row) {
    const uint8_t* p = picture + rowBytes * row;
    for (std::size_t i = 0; i < fullBytes; ++i)
      if (p[i] != 0xFF) return false;
    if (lastMask && (p[fullBytes] & lastMask) != lastMask) return false;
  }
  return true;
}

std::vector<uint8_t> tiffHeader(uint16_t width, uint16_t height, uint16_t dpi) {
  // No tag 285: the host does not know the value the program carries, and a file
  // without it leaves the value as it is when the program retrieves the copy.
  const tess::tiff::HeaderFields fields{width, height, dpi ? dpi : uint16_t{300}, std::nullopt};
  std::vector<uint8_t> header(fields.headerBytes(), 0);
  tess::tiff::layOutHeader(fields, header.data());
  return header;
}

}  // namespace host
