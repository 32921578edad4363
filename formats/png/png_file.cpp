#include <cmath>
#include <vector>

#include "formats/png/png_writer.h"
#include "sys/replace_file.h"

// What the PNG writers of the native and the browser build share: everything but the
// encoder.
namespace formats {

namespace fs = std::filesystem;

PngDensity aspectDensity(double pixelAspect) {
  PngDensity d;
  if (!(pixelAspect > 0.0) || !std::isfinite(pixelAspect)) pixelAspect = 1.0;
  if (pixelAspect >= 1.0) {
    d.x = static_cast<uint32_t>(std::lround(1000.0 * pixelAspect));
    d.y = 1000;
  } else {
    d.x = 1000;
    d.y = static_cast<uint32_t>(std::lround(1000.0 / pixelAspect));
  }
  return d;
}

// pHYs counts pixels per metre.
PngDensity dpiDensity(double dpiX, double dpiY) {
  PngDensity d;
  d.x = static_cast<uint32_t>(std::lround(dpiX / 0.0254));
  d.y = static_cast<uint32_t>(std::lround(dpiY / 0.0254));
  d.unit = PngDensity::Unit::metre;
  return d;
}

sys::Status writePng1(const fs::path& file, int width, int height, const uint8_t* rows, std::size_t stride,
                      PngDensity density) {
  if (width <= 0 || height <= 0 || !rows || stride < static_cast<std::size_t>((width + 7) / 8))
    return sys::fail("no picture to write");
  const sys::Result<std::vector<uint8_t>> bytes = encodePng1(width, height, rows, stride, density);
  if (!bytes) return bytes.failure("cannot write " + file.string() + ": ");
  return sys::replaceFile(file, bytes->data(), bytes->size());
}

sys::Status writePng1(const fs::path& file, const pc::Frame& frame) {
  if (frame.width <= 0 || frame.height <= 0 ||
      frame.pixels.size() < static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height))
    return sys::fail("no picture on the screen to write to " + file.string());
  std::size_t stride = static_cast<std::size_t>(frame.width + 7) / 8;
  std::vector<uint8_t> packed(stride * static_cast<std::size_t>(frame.height), 0);
  for (int y = 0; y < frame.height; ++y) {
    uint8_t* row = packed.data() + static_cast<std::size_t>(y) * stride;
    for (int x = 0; x < frame.width; ++x)
      if (frame.at(x, y)) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
  }
  return writePng1(file, frame.width, frame.height, packed.data(), stride, aspectDensity(frame.pixelAspect));
}

}  // namespace formats
