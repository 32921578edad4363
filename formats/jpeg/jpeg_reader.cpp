// JPEG through libjpeg-turbo, decoded straight to grey: the luma of a YCbCr picture
// is its grey, the same bytes djpeg -grayscale gives.
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

#include "formats/photo/photo_readers.h"

namespace formats {

namespace {

// libjpeg reports a fatal error through error_exit, which must not return: it jumps
// back to the reader with the message kept.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf back;
  char message[JMSG_LENGTH_MAX];
};

void onError(j_common_ptr info) {
  auto* errors = reinterpret_cast<ErrorManager*>(info->err);
  (*info->err->format_message)(info, errors->message);
  std::longjmp(errors->back, 1);
}

void onMessage(j_common_ptr, int) {}  // warnings of a damaged but readable file are kept quiet

// A progressive file of thousands of tiny scans costs minutes to decode; none that a
// camera or scanner writes has more than a few dozen.
constexpr int maxScans = 1000;
void onProgress(j_common_ptr info) {
  auto* d = reinterpret_cast<j_decompress_ptr>(info);
  if (d->input_scan_number > maxScans) {
    std::snprintf(reinterpret_cast<ErrorManager*>(info->err)->message, JMSG_LENGTH_MAX,
                  "more than %d scans", maxScans);
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->back, 1);
  }
}

// Everything that must survive a jump lives in the caller's frame (`d`, `errors`,
// `out`); nothing here has a destructor the jump would skip.
bool decode(jpeg_decompress_struct& d, ErrorManager& errors, std::span<const uint8_t> bytes, Picture& out,
            std::string& reason) {
  if (setjmp(errors.back)) {
    reason = errors.message;
    return false;
  }
  jpeg_create_decompress(&d);
  jpeg_progress_mgr progress{};
  progress.progress_monitor = onProgress;
  d.progress = &progress;
  jpeg_mem_src(&d, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_save_markers(&d, JPEG_APP0 + 1, 0xFFFF);
  if (jpeg_read_header(&d, TRUE) != JPEG_HEADER_OK) {
    reason = "no picture in the file";
    return false;
  }
  if (const sys::Status size = checkSize(d.image_width, d.image_height); !size) {
    reason = size.error();
    return false;
  }
  const bool cmyk = d.jpeg_color_space == JCS_CMYK || d.jpeg_color_space == JCS_YCCK;
  d.out_color_space = cmyk ? JCS_CMYK : JCS_GRAYSCALE;
  if (d.saw_JFIF_marker && d.X_density > 0 && d.Y_density > 0 && (d.density_unit == 1 || d.density_unit == 2)) {
    const double unit = d.density_unit == 1 ? 1.0 : 2.54;
    out.dpiX = d.X_density * unit;
    out.dpiY = d.Y_density * unit;
  }
  for (jpeg_saved_marker_ptr m = d.marker_list; m && out.dpiX == 0; m = m->next)
    if (const auto r = exifResolution({m->data, m->data_length})) {
      out.dpiX = r->x;
      out.dpiY = r->y;
    }
  jpeg_start_decompress(&d);
  sys::Result<Picture> blank = blankGrey(static_cast<int>(d.output_width), static_cast<int>(d.output_height));
  if (!blank) {
    reason = blank.error();
    return false;
  }
  out.width = blank->width;
  out.height = blank->height;
  out.grey = std::move(blank->grey);
  std::vector<uint8_t> four(cmyk ? std::size_t{4} * d.output_width : 0);
  // An Adobe CMYK file keeps its inks inverted (0 full ink), as Photoshop writes them.
  const bool inverted = d.saw_Adobe_marker;
  while (d.output_scanline < d.output_height) {
    uint8_t* row = out.greyRow(static_cast<int>(d.output_scanline));
    JSAMPROW rows[1] = {cmyk ? four.data() : row};
    jpeg_read_scanlines(&d, rows, 1);
    if (cmyk) {
      for (std::size_t x = 0; x < d.output_width; ++x) {
        unsigned c = four[4 * x], m = four[4 * x + 1], y = four[4 * x + 2], k = four[4 * x + 3];
        if (!inverted) {
          c = 255 - c;
          m = 255 - m;
          y = 255 - y;
          k = 255 - k;
        }
        row[x] = luminance(c * k / 255, m * k / 255, y * k / 255);
      }
    }
  }
  jpeg_finish_decompress(&d);
  return true;
}

}  // namespace

sys::Result<Picture> readJpeg(std::span<const uint8_t> bytes) {
  if (bytes.size() < 4) return sys::fail("the file ends early");
  jpeg_decompress_struct d{};
  ErrorManager errors{};
  d.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = onError;
  errors.base.emit_message = onMessage;
  std::strcpy(errors.message, "not a JPEG picture");
  Picture out;
  std::string reason;
  const bool ok = decode(d, errors, bytes, out, reason);
  jpeg_destroy_decompress(&d);
  if (!ok) return sys::fail("JPEG: " + reason);
  return out;
}

}  // namespace formats
