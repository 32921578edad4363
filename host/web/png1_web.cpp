// The 1-bit PNG encoder of the browser build: the same files as the native one,
// with the picture data in stored deflate blocks, since the build has no libpng.
#include <string>
#include <vector>

#include "formats/png/png_writer.h"
#include "host/web/stored_deflate.h"

namespace formats {

namespace {

// PNG numbers have the high byte first: 0x01020304 is written 01 02 03 04.
void putWord(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void putChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  putWord(out, static_cast<uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  putWord(out, host::web::crc32(0, out.data() + start, out.size() - start));
}

std::vector<uint8_t> pngBytes(int width, int height, const uint8_t* rows, std::size_t stride,
                              PngDensity density) {
  static const uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> out(signature, signature + sizeof signature);
  std::vector<uint8_t> header;
  putWord(header, static_cast<uint32_t>(width));
  putWord(header, static_cast<uint32_t>(height));
  // 1 bit, grey, deflate, adaptive filtering, no interlace.
  header.insert(header.end(), {1, 0, 0, 0, 0});
  putChunk(out, "IHDR", header);
  if (density.x && density.y) {
    std::vector<uint8_t> phys;
    putWord(phys, density.x);
    putWord(phys, density.y);
    phys.push_back(density.unit == PngDensity::Unit::metre ? 1 : 0);
    putChunk(out, "pHYs", phys);
  }
  const std::size_t rowBytes = static_cast<std::size_t>(width + 7) / 8;
  std::vector<uint8_t> filtered;
  filtered.reserve((rowBytes + 1) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    filtered.push_back(0);  // filter type None
    const uint8_t* row = rows + static_cast<std::size_t>(y) * stride;
    filtered.insert(filtered.end(), row, row + rowBytes);
  }
  putChunk(out, "IDAT", host::web::zlibStored(filtered.data(), filtered.size()));
  putChunk(out, "IEND", {});
  return out;
}

}  // namespace

sys::Result<std::vector<uint8_t>> encodePng1(int width, int height, const uint8_t* rows, std::size_t stride,
                                             PngDensity density) {
  return pngBytes(width, height, rows, stride, density);
}

}  // namespace formats
