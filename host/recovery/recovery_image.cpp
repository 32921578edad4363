#include "host/recovery/recovery_image.h"

#include <algorithm>
#include <cstring>

#include "formats/tiff/tiff_layout.h"
#include "pc/memory.h"

namespace host {

void PageImage::composeRow(uint32_t row, uint8_t* out) const {
  const std::size_t rowBytes = fileRowBytes();
  std::memcpy(out, memory + layout.rowAddress(row), rowBytes);
  if (!screen) return;
  const pc::ViewOnScreen& v = screen->view;
  if (row < v.pageRow || row - v.pageRow >= v.height || v.pageColumnByte >= rowBytes) return;
  const std::size_t count = std::min<std::size_t>(v.widthBytes, rowBytes - v.pageColumnByte);
  std::memcpy(out + v.pageColumnByte, screen->bytes.data() + std::size_t{v.widthBytes} * (row - v.pageRow), count);
}

void PageImage::compose(uint8_t* out) const {
  for (uint32_t row = 0; row < layout.height; ++row) composeRow(row, out + fileRowBytes() * row);
}

bool PageImage::blank() const {
  uint8_t row[maxRowBytes];
  for (uint32_t r = 0; r < layout.height; ++r) {
    // Only the rows the screen lies over need composing.
    const bool covered = screen && r >= screen->view.pageRow && r - screen->view.pageRow < screen->view.height;
    const uint8_t* bytes = memory + layout.rowAddress(r);
    if (covered) {
      composeRow(r, row);
      bytes = row;
    }
    if (!pictureBlank(bytes, fileRowBytes(), layout.width, 1)) return false;
  }
  return true;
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
    // A row at a time without an early exit, which the compiler turns into wide ANDs.
    uint8_t all = 0xFF;
    for (std::size_t i = 0; i < fullBytes; ++i) all &= p[i];
    if (all != 0xFF) return false;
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
