// encodePng1 of a build without libpng (the browser's): the stored encoder.
#include "formats/png/png_writer.h"

namespace formats {

sys::Result<std::vector<uint8_t>> encodePng1(int width, int height, const uint8_t* rows, std::size_t stride,
                                             PngDensity density) {
  return encodePng1Stored(width, height, rows, stride, density);
}

}  // namespace formats
