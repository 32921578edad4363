#include "formats/png/png_writer.h"

#include <png.h>

#include <csetjmp>

#include "formats/detail/png_messages.h"
#include "formats/writers.h"

namespace formats {

namespace {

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
  ~PngWrite() { png_destroy_write_struct(&png, info ? &info : nullptr); }
};

// libpng leaves by longjmp on an error: nothing here may need a destructor.
bool pngEncode(PngWrite& w, int width, int height, const uint8_t* rows, std::size_t stride,
               PngDensity density) {
  if (setjmp(w.output.failure.jump)) return false;
  png_set_write_fn(w.png, &w.output, pngWrite, pngFlush);
  png_set_IHDR(w.png, w.info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 1,
               PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (density.x && density.y)
    png_set_pHYs(w.png, w.info, density.x, density.y,
                 density.unit == PngDensity::Unit::metre ? PNG_RESOLUTION_METER : PNG_RESOLUTION_UNKNOWN);
  png_write_info(w.png, w.info);
  for (int y = 0; y < height; ++y) png_write_row(w.png, rows + static_cast<std::size_t>(y) * stride);
  png_write_end(w.png, w.info);
  return true;
}

}  // namespace

sys::Result<std::vector<uint8_t>> encodePng1(int width, int height, const uint8_t* rows, std::size_t stride,
                                             PngDensity density) {
  PngWrite w;
  w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &w.output.failure, pngFailed, pngWarned);
  if (!w.png) return sys::fail("out of memory");
  w.info = png_create_info_struct(w.png);
  if (!w.info) return sys::fail("out of memory");
  if (!pngEncode(w, width, height, rows, stride, density)) return sys::fail(w.output.failure.message);
  return std::move(w.output.bytes);
}

// The converter's pages always say their resolution: the editor's scanner's when the
// picture does not tell.
sys::Result<std::vector<uint8_t>> encodePng(const Picture& page) {
  if (page.bits.empty()) return sys::fail("no line art to write");
  sys::Result<std::vector<uint8_t>> bytes =
      encodePng1(page.width, page.height, page.bits.data(), page.stride(),
                 dpiDensity(dpiOrDefault(page.dpiX), dpiOrDefault(page.dpiY)));
  if (!bytes) return bytes.failure("cannot encode PNG: ");
  return bytes;
}

}  // namespace formats
