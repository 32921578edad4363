#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "pc/frame.h"
#include "sys/result.h"

// True 1-bit greyscale PNG files: rows of packed pixels, leftmost pixel in bit 7, a set
// bit white, with the pixel density in pHYs.
namespace formats {

// The pHYs chunk: pixels per unit on each axis. With unit "metre" it is a true
// resolution (printer pages, the converter's pictures); otherwise only the ratio counts
// (the pixel aspect of a screen).
struct PngDensity {
  enum class Unit { none, metre };
  uint32_t x = 0;  // 0: no pHYs chunk
  uint32_t y = 0;
  Unit unit = Unit::none;
};

// The density that gives a pixel of height/width `pixelAspect`: a tall pixel means
// fewer pixels per unit vertically.
PngDensity aspectDensity(double pixelAspect);
PngDensity dpiDensity(double dpiX, double dpiY);

// The bytes of the PNG file of `height` rows `stride` bytes apart. The one encoder: by
// libpng (png_writer.cpp), which the editor reaches through its PNG module; a build
// without libpng (the browser's) takes the stored one below (png_stored_encoder.cpp).
// The reason of a failure is libpng's.
sys::Result<std::vector<uint8_t>> encodePng1(int width, int height, const uint8_t* rows, std::size_t stride,
                                             PngDensity density);

// The same file made without libpng: the picture data in stored deflate blocks, so
// larger (png_stored.cpp). Its chunks, for other writers without libpng.
std::vector<uint8_t> encodePng1Stored(int width, int height, const uint8_t* rows, std::size_t stride,
                                      PngDensity density);
extern const std::array<uint8_t, 8> pngSignature;
void appendPngWord(std::vector<uint8_t>& out, uint32_t v);
void appendPngChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data);

// The PNG file written beside its place and renamed over it, so a failure never leaves
// half a file. Failure: "no picture to write", or "cannot write FILE: REASON".
sys::Status writePng1(const std::filesystem::path& file, int width, int height, const uint8_t* rows,
                      std::size_t stride, PngDensity density);
// A screen frame (one byte per pixel, 0 black) with its pixel aspect.
sys::Status writePng1(const std::filesystem::path& file, const pc::Frame& frame);

}  // namespace formats
