/*
 * Encodes a line-art page as a 1-bit grey PNG in memory. encodePng owns everything through a
 * PngWrite and prepares the row pointers; pngEncode then makes the libpng calls that can jump back
 * on an error. That split lets the destructors run normally in encodePng after a failure.
 */
#include <png.h>

#include <cmath>
#include <csetjmp>

#include "convert/detail/library_messages.h"
#include "convert/writers.h"

namespace convert {

namespace {

// PNG, 1-bit grey.

struct PngOutput {
  std::vector<uint8_t> bytes;
  PngFailure failure;
};

void pngWrite(png_structp png, png_bytep data, png_size_t count) {
  auto* out = static_cast<PngOutput*>(png_get_io_ptr(png));
  out->bytes.insert(out->bytes.end(), data, data + count);
}
void pngFlush(png_structp) {}

struct PngWrite {
  PngOutput output;
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::vector<png_bytep> rows;
  // Also right after a partly failed setup: info may still be null.
  ~PngWrite() { png_destroy_write_struct(&png, info ? &info : nullptr); }
};

// libpng leaves by longjmp on an error: nothing here may need a destructor.
bool pngEncode(PngWrite& w, const Picture& page) {
  if (setjmp(w.output.failure.jump)) return false;
  png_set_write_fn(w.png, &w.output, pngWrite, pngFlush);
  // In 1-bit grey a set bit is white, as in the picture, so the rows need no inversion.
  png_set_IHDR(w.png, w.info, static_cast<png_uint_32>(page.width), static_cast<png_uint_32>(page.height), 1,
               PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // pHYs counts pixels per metre.
  png_set_pHYs(w.png, w.info, static_cast<png_uint_32>(std::lround(dpiOrDefault(page.dpiX) / 0.0254)),
               static_cast<png_uint_32>(std::lround(dpiOrDefault(page.dpiY) / 0.0254)), PNG_RESOLUTION_METER);
  // Header and resolution have to be set by now, since this writes them ahead of the rows; 300 dpi
  // goes out as 11811 per metre.
  png_write_info(w.png, w.info);
  png_write_image(w.png, w.rows.data());
  png_write_end(w.png, w.info);
  return true;
}

}  // namespace

std::vector<uint8_t> encodePng(const Picture& page) {
  if (page.bits.empty()) throw Error("no line art to write");
  PngWrite w;
  w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &w.output.failure, pngFailed, pngWarned);
  if (!w.png) throw Error("out of memory");
  w.info = png_create_info_struct(w.png);
  if (!w.info) throw Error("out of memory");
  w.rows.resize(static_cast<std::size_t>(page.height));
  // libpng wants non-const row pointers but only reads from them here; the rows are not copied.
  for (int y = 0; y < page.height; ++y) w.rows[static_cast<std::size_t>(y)] = const_cast<uint8_t*>(page.row(y));
  if (!pngEncode(w, page)) throw Error("cannot encode PNG: " + w.output.failure.message);
  return std::move(w.output.bytes);
}

}  // namespace convert
