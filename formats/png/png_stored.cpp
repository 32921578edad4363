// A 1-bit PNG encoder without libpng: the chunks written here, the picture data in
// stored deflate blocks. The browser build, which has no libpng, encodes with it.
#include <string>
#include <vector>

#include "formats/deflate/stored_deflate.h"
#include "formats/png/png_writer.h"

namespace formats {

const std::array<uint8_t, 8> pngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

void appendPngWord(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void appendPngChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  appendPngWord(out, static_cast<uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  appendPngWord(out, crc32(0, out.data() + start, out.size() - start));
}

std::vector<uint8_t> encodePng1Stored(int width, int height, const uint8_t* rows, std::size_t stride,
                                      PngDensity density) {
  std::vector<uint8_t> out(pngSignature.begin(), pngSignature.end());
  std::vector<uint8_t> header;
  appendPngWord(header, static_cast<uint32_t>(width));
  appendPngWord(header, static_cast<uint32_t>(height));
  // 1 bit, grey, deflate, adaptive filtering, no interlace.
  header.insert(header.end(), {1, 0, 0, 0, 0});
  appendPngChunk(out, "IHDR", header);
  if (density.x && density.y) {
    std::vector<uint8_t> phys;
    appendPngWord(phys, density.x);
    appendPngWord(phys, density.y);
    phys.push_back(density.unit == PngDensity::Unit::metre ? 1 : 0);
    appendPngChunk(out, "pHYs", phys);
  }
  const std::size_t rowBytes = static_cast<std::size_t>(width + 7) / 8;
  std::vector<uint8_t> filtered;
  filtered.reserve((rowBytes + 1) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    filtered.push_back(0);  // filter type None
    const uint8_t* row = rows + static_cast<std::size_t>(y) * stride;
    filtered.insert(filtered.end(), row, row + rowBytes);
  }
  appendPngChunk(out, "IDAT", zlibStored(filtered.data(), filtered.size()));
  appendPngChunk(out, "IEND", {});
  return out;
}

}  // namespace formats
