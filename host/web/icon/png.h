#pragma once
// The part of libpng's writing interface that the icon drawer (packaging/make_icon.cpp)
// uses, for the browser build, which has no libpng: 8-bit RGBA rows, filter none,
// stored deflate blocks. The web app's icons are drawn by the same program as the
// desktop's.
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "formats/deflate/stored_deflate.h"
#include "formats/png/png_writer.h"

struct png_struct {
  std::jmp_buf jump;
  std::FILE* file = nullptr;
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> rows;  // each with its filter byte
};
struct png_info {};
using png_structp = png_struct*;
using png_infop = png_info*;
using png_bytep = unsigned char*;

#define PNG_LIBPNG_VER_STRING "web"
#define PNG_COLOR_TYPE_RGBA 6
#define PNG_INTERLACE_NONE 0
#define PNG_COMPRESSION_TYPE_DEFAULT 0
#define PNG_FILTER_TYPE_DEFAULT 0
#define png_jmpbuf(png) ((png)->jump)

inline png_structp png_create_write_struct(const char*, void*, void*, void*) { return new png_struct; }
inline png_infop png_create_info_struct(png_structp) { return new png_info; }
inline void png_destroy_write_struct(png_structp* png, png_infop* info) {
  delete *png;
  delete *info;
  *png = nullptr;
  *info = nullptr;
}
inline void png_init_io(png_structp png, std::FILE* file) { png->file = file; }
inline void png_set_IHDR(png_structp png, png_infop, uint32_t width, uint32_t height, int, int, int, int, int) {
  png->width = width;
  png->height = height;
}
inline void png_write_info(png_structp, png_infop) {}
inline void png_write_row(png_structp png, png_bytep row) {
  png->rows.push_back(0);
  png->rows.insert(png->rows.end(), row, row + png->width * 4);
}

namespace png_web {
inline void write(png_structp png, const std::vector<uint8_t>& bytes) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), png->file) != bytes.size()) std::longjmp(png->jump, 1);
}
}  // namespace png_web

// The chunks by the PNG writer that needs no libpng (formats/png/png_stored.cpp).
inline void png_write_end(png_structp png, png_infop) {
  std::vector<uint8_t> out(formats::pngSignature.begin(), formats::pngSignature.end());
  std::vector<uint8_t> header;
  formats::appendPngWord(header, png->width);
  formats::appendPngWord(header, png->height);
  header.insert(header.end(), {8, PNG_COLOR_TYPE_RGBA, 0, 0, 0});
  formats::appendPngChunk(out, "IHDR", header);
  formats::appendPngChunk(out, "IDAT", formats::zlibStored(png->rows.data(), png->rows.size()));
  formats::appendPngChunk(out, "IEND", {});
  png_web::write(png, out);
}
