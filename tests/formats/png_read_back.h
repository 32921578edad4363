#pragma once
// The PNG files the programs write, read back by libpng itself rather than by the
// project's own reader: the pixels, the pHYs chunk and the header as a viewer sees them.
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "pc/frame.h"

namespace png_read_back {

struct PngFile {
  pc::Frame frame;  // one byte a pixel, 1 white (grey at least half), pixelAspect from pHYs
  int bitDepth = 0;
  int colourType = 0;
  bool hasPhys = false;
  uint32_t physX = 0, physY = 0;
  int physUnit = 0;  // PNG_RESOLUTION_UNKNOWN or PNG_RESOLUTION_METER
  int dpiX() const { return static_cast<int>(physX * 0.0254 + 0.5); }
  int dpiY() const { return static_cast<int>(physY * 0.0254 + 0.5); }
};

namespace detail {

// libpng's long jump may not cross objects with destructors: plain pointers only.
inline bool decode(FILE* fp, PngFile& out, std::vector<png_byte>& grey, std::vector<png_bytep>& rows) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, fp);
  png_read_info(png, info);
  png_uint_32 width = 0, height = 0;
  png_get_IHDR(png, info, &width, &height, &out.bitDepth, &out.colourType, nullptr, nullptr, nullptr);
  out.hasPhys = png_get_pHYs(png, info, &out.physX, &out.physY, &out.physUnit) != 0;
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_strip_alpha(png);
  if (out.colourType & PNG_COLOR_MASK_COLOR) png_set_rgb_to_gray_fixed(png, 1, -1, -1);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const std::size_t rowBytes = png_get_rowbytes(png, info);
  grey.assign(rowBytes * height, 0);
  rows.assign(height, nullptr);
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = grey.data() + y * rowBytes;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  out.frame.width = static_cast<int>(width);
  out.frame.height = static_cast<int>(height);
  return rowBytes == width;
}

}  // namespace detail

// False with a reason when the file is missing or not a PNG libpng reads.
inline bool readPngFile(const std::filesystem::path& file, PngFile& out, std::string* error = nullptr) {
  FILE* fp = std::fopen(file.c_str(), "rb");
  if (!fp) {
    if (error) *error = "cannot open " + file.string();
    return false;
  }
  out = PngFile{};
  std::vector<png_byte> grey;
  std::vector<png_bytep> rows;
  const bool ok = detail::decode(fp, out, grey, rows);
  std::fclose(fp);
  if (!ok) {
    if (error) *error = "libpng cannot read " + file.string();
    return false;
  }
  out.frame.pixels.resize(grey.size());
  for (std::size_t i = 0; i < grey.size(); ++i) out.frame.pixels[i] = grey[i] >= 128 ? 1 : 0;
  out.frame.pixelAspect = out.hasPhys && out.physY ? static_cast<double>(out.physX) / out.physY : 1.0;
  out.frame.graphics = true;
  return true;
}

}  // namespace png_read_back
