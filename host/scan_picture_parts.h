/*
 * Gives picture readers their size limits, a paper-white image to fill, a grey conversion and one
 * way to fail.
 */
#pragma once
// What the picture readers share (host/scan_pictures.cpp and the TIFF reader's module).
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "host/scan_lineart.h"

namespace host::picture {

inline constexpr int maxSide = 1 << 18;
// At one byte a pixel this is 256 MiB. Both limits are needed: 1264 columns by 262144 rows pass
// maxSide but not this.
inline constexpr std::size_t maxKeptPixels = std::size_t{1} << 28;
inline constexpr double metresPerInch = 0.0254;

[[noreturn]] inline void fail(const std::string& reason) { throw std::runtime_error(reason); }

// The picture to be filled, `kept` columns of `width`.
inline GreyImage startImage(int width, int height, int kept, double dpiX, double dpiY) {
  if (width <= 0 || height <= 0) fail("the picture is empty");
  if (width > maxSide || height > maxSide) fail("the picture is too large");
  if (static_cast<std::size_t>(kept) * static_cast<std::size_t>(height) > maxKeptPixels)
    fail("the picture is too large");
  GreyImage image;
  image.width = kept;
  image.height = height;
  image.dpiX = dpiX;
  image.dpiY = dpiY;
  // Rows a reader leaves unfilled stay paper.
  image.pixels.assign(static_cast<std::size_t>(kept) * static_cast<std::size_t>(height), 255);
  return image;
}

inline uint8_t luminance(unsigned r, unsigned g, unsigned b) {
  // The weights add up to 1000 and 500 rounds to nearest, so white stays 255 and pure red gives
  // 76.
  return static_cast<uint8_t>((299 * r + 587 * g + 114 * b + 500) / 1000);
}

}  // namespace host::picture
