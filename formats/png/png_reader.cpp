#include <png.h>

#include <csetjmp>
#include <cstring>

#include "formats/detail/png_messages.h"
#include "formats/readers.h"

namespace formats {

namespace {

constexpr double metresPerInch = 0.0254;

struct PngInput {
  std::span<const uint8_t> bytes;
  std::size_t at = 0;
  PngFailure failure;
};

void pngRead(png_structp png, png_bytep out, png_size_t count) {
  auto* in = static_cast<PngInput*>(png_get_io_ptr(png));
  if (in->bytes.size() - in->at < count) png_error(png, "the file ends early");
  std::memcpy(out, in->bytes.data() + in->at, count);
  in->at += count;
}

// Everything that needs cleaning up lives outside the function that may longjmp.
struct PngRead {
  PngInput input;
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::vector<uint8_t> rows;
  std::vector<png_bytep> pointers;
  Picture picture;
  std::string sizeError;
  ~PngRead() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

// The blank page into r.picture, outside pngDecode, whose locals may have no destructor.
bool makeBlank(PngRead& r, bool lineArt, int width, int height) {
  sys::Result<Picture> blank = lineArt ? blankLineArt(width, height) : blankGrey(width, height);
  if (!blank) {
    r.sizeError = blank.error();
    return false;
  }
  r.picture = std::move(blank.value());
  return true;
}

// libpng leaves by longjmp on an error: nothing here may need a destructor.
bool pngDecode(PngRead& r) {
  if (setjmp(r.input.failure.jump)) return false;
  png_set_read_fn(r.png, &r.input, pngRead);
  png_set_user_limits(r.png, maxSide, maxSide);
  png_read_info(r.png, r.info);
  const auto width = static_cast<long>(png_get_image_width(r.png, r.info));
  const auto height = static_cast<long>(png_get_image_height(r.png, r.info));
  if (width <= 0 || height <= 0 ||
      static_cast<std::size_t>(width) * static_cast<std::size_t>(height) > maxPixels) {
    r.sizeError = "the picture is too large";
    return false;
  }
  double dpiX = 0;
  double dpiY = 0;
  png_uint_32 resX = 0;
  png_uint_32 resY = 0;
  int unit = 0;
  if (png_get_pHYs(r.png, r.info, &resX, &resY, &unit) && unit == PNG_RESOLUTION_METER && resX && resY) {
    dpiX = resX * metresPerInch;
    dpiY = resY * metresPerInch;
  }
  const int depth = png_get_bit_depth(r.png, r.info);
  const int colour = png_get_color_type(r.png, r.info);
  // One-bit grey is line art already, set bit white, as the page has it.
  const bool lineArt =
      depth == 1 && colour == PNG_COLOR_TYPE_GRAY && !png_get_valid(r.png, r.info, PNG_INFO_tRNS);
  if (!lineArt) {
    png_set_expand(r.png);
    png_set_strip_16(r.png);
    png_set_rgb_to_gray(r.png, PNG_ERROR_ACTION_NONE, -1, -1);
  }
  const int passes = png_set_interlace_handling(r.png);
  png_read_update_info(r.png, r.info);
  const int channels = png_get_channels(r.png, r.info);  // grey, or grey and alpha
  if (!makeBlank(r, lineArt, static_cast<int>(width), static_cast<int>(height))) return false;
  r.picture.dpiX = dpiX;
  r.picture.dpiY = dpiY;
  const std::size_t rowBytes = png_get_rowbytes(r.png, r.info);
  if (lineArt) {
    r.pointers.resize(static_cast<std::size_t>(height));
    for (long y = 0; y < height; ++y)
      r.pointers[static_cast<std::size_t>(y)] = r.picture.row(static_cast<int>(y));
    png_read_image(r.png, r.pointers.data());
    whitenPadding(r.picture);
    return true;
  }
  // An interlaced picture needs all its rows at once; otherwise one row at a time.
  const std::size_t heldRows = passes > 1 ? static_cast<std::size_t>(height) : 1;
  if (rowBytes * heldRows > 2 * maxPixels) {
    r.sizeError = "the picture is too large";
    return false;
  }
  r.rows.resize(rowBytes * heldRows);
  auto keepRow = [&](int y, const uint8_t* in) {
    uint8_t* out = r.picture.greyRow(y);
    for (long x = 0; x < width; ++x) {
      const unsigned grey = in[x * channels];
      const unsigned alpha = channels == 2 ? in[x * channels + 1] : 255;
      // What is transparent is paper.
      out[x] = static_cast<uint8_t>((grey * alpha + 255 * (255 - alpha) + 127) / 255);
    }
  };
  if (passes > 1) {
    r.pointers.resize(static_cast<std::size_t>(height));
    for (long y = 0; y < height; ++y) r.pointers[static_cast<std::size_t>(y)] = r.rows.data() + rowBytes * y;
    png_read_image(r.png, r.pointers.data());
    for (long y = 0; y < height; ++y) keepRow(static_cast<int>(y), r.pointers[static_cast<std::size_t>(y)]);
  } else {
    for (long y = 0; y < height; ++y) {
      png_read_row(r.png, r.rows.data(), nullptr);
      keepRow(static_cast<int>(y), r.rows.data());
    }
  }
  return true;
}

}  // namespace

sys::Result<Picture> readPng(std::span<const uint8_t> bytes) {
  PngRead r;
  r.input.bytes = bytes;
  r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r.input.failure, pngFailed, pngWarned);
  if (!r.png) return sys::fail("out of memory");
  r.info = png_create_info_struct(r.png);
  if (!r.info) return sys::fail("out of memory");
  if (!pngDecode(r))
    return sys::fail(r.sizeError.empty() ? "broken PNG: " + r.input.failure.message : r.sizeError);
  return std::move(r.picture);
}

}  // namespace formats
