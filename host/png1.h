#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "pc/frame.h"

namespace host {

// The pHYs chunk: pixels per unit on each axis. With unit "metre" it is a true
// resolution (printer pages); otherwise only the ratio counts (the pixel aspect of a
// screen).
struct PngDensity {
  enum class Unit { none, metre };
  uint32_t x = 0;  // 0: no pHYs chunk
  uint32_t y = 0;
  Unit unit = Unit::none;
};

// The density that gives a pixel of height/width `pixelAspect`: a tall pixel means
// fewer pixels per unit vertically.
PngDensity aspectDensity(double pixelAspect);
PngDensity dpiDensity(int dpiX, int dpiY);

// Writes a true 1-bit greyscale PNG: `rows` holds `height` rows of packed pixels,
// `stride` bytes apart, leftmost pixel in bit 7, a set bit white. The file is written
// beside its place and renamed over it, so a failure never leaves half a file. On
// failure returns false with a one-line reason.
bool writePng1(const std::filesystem::path& file, int width, int height, const uint8_t* rows,
               std::size_t stride, PngDensity density, std::string* error);
// A screen frame (one byte per pixel, 0 black) with its pixel aspect.
bool writePng1(const std::filesystem::path& file, const pc::Frame& frame, std::string* error);

// Reads a PNG back as a frame (any grey or colour PNG, thresholded at half grey);
// pixelAspect comes from pHYs (1 without it). For tests and tools.
struct Png1Reading {
  pc::Frame frame;
  PngDensity density;
  int bitDepth = 0;
  int colourType = 0;
};
bool readPng1(const std::filesystem::path& file, Png1Reading& out, std::string* error);

}  // namespace host
