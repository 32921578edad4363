/*
 * Writes 1-bit grey PNG files and reads PNG files back as thresholded frames, using libpng. The
 * public functions own the files, buffers and error texts, while encode and decode hold the libpng
 * calls. When libpng fails, onPngError stores the message in the caller's PngErrors and jumps back
 * to the setjmp in encode or decode, which frees libpng's structures and returns false. The public
 * function then closes the file and builds the reason from that message, or from a fixed text when
 * it is empty.
 */
#include "host/png1.h"

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

namespace host {

namespace fs = std::filesystem;

namespace {

struct PngErrors {
  std::string message;
};

// libpng requires that an error handler does not return, hence the jump; the message is copied
// first so that it outlives libpng's structures.
void onPngError(png_structp png, png_const_charp message) {
  auto* errors = static_cast<PngErrors*>(png_get_error_ptr(png));
  if (errors) errors->message = message;
  png_longjmp(png, 1);
}

// An empty handler keeps libpng from printing its warnings to stderr.
void onPngWarning(png_structp, png_const_charp) {}

void setError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

// libpng's long jump must not cross objects with destructors, so the encoder works on
// plain pointers only.
bool encode(FILE* fp, int width, int height, const uint8_t* rows, std::size_t stride, PngDensity density,
            PngErrors& errors) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &errors, onPngError, onPngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // setjmp returns 0 at first and nonzero after a jump from onPngError, so this branch cleans up
  // for every later libpng error too.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, fp);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 1,
               PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (density.x && density.y)
    png_set_pHYs(png, info, density.x, density.y,
                 density.unit == PngDensity::Unit::metre ? PNG_RESOLUTION_METER : PNG_RESOLUTION_UNKNOWN);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) png_write_row(png, rows + static_cast<std::size_t>(y) * stride);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool writePng1(const fs::path& file, int width, int height, const uint8_t* rows, std::size_t stride,
               PngDensity density, std::string* error) {
  // The row size rounds up: a width of 9 needs 2 bytes, so a stride of 1 is refused.
  if (width <= 0 || height <= 0 || !rows || stride < static_cast<std::size_t>((width + 7) / 8)) {
    setError(error, "no picture to write");
    return false;
  }
  // The temporary file shares the target's folder so that the rename stays within one file system.
  fs::path dir = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  std::string pattern = (dir / ("." + file.filename().string() + ".XXXXXX")).string();
  // mkstemp replaces the X's in place, so it needs a writable, null-terminated buffer.
  std::vector<char> tempName(pattern.begin(), pattern.end());
  tempName.push_back('\0');
  int fd = mkstemp(tempName.data());
  if (fd < 0) {
    setError(error, "cannot write " + file.string() + ": " + std::strerror(errno));
    return false;
  }
  FILE* fp = fdopen(fd, "wb");
  if (!fp) {
    setError(error, "cannot write " + file.string() + ": " + std::strerror(errno));
    close(fd);
    unlink(tempName.data());
    return false;
  }
  PngErrors errors;
  bool ok = encode(fp, width, height, rows, stride, density, errors);
  // Buffered bytes may reach the disk only here, so a failed close counts as a failed write.
  bool closed = std::fclose(fp) == 0;
  if (!ok || !closed) {
    setError(error, "cannot write " + file.string() + ": " + (errors.message.empty() ? "write failed" : errors.message));
    unlink(tempName.data());
    return false;
  }
  // mkstemp makes the file private; give it the mode a plain new file would get.
  mode_t mask = umask(0);
  // The mask can only be read by setting it, so it is put back at once; a mask of 022 gives mode
  // 0644.
  umask(mask);
  chmod(tempName.data(), 0666 & ~mask);
  if (std::rename(tempName.data(), file.c_str()) != 0) {
    setError(error, "cannot write " + file.string() + ": " + std::strerror(errno));
    unlink(tempName.data());
    return false;
  }
  return true;
}

namespace {

// The caller owns both vectors, so a jump out of libpng skips no destructor of theirs.
bool decode(FILE* fp, Png1Reading& out, std::vector<uint8_t>& grey, std::vector<png_bytep>& rows,
            PngErrors& errors) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &errors, onPngError, onPngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, fp);
  // A picture over 65536 pixels on either side fails while the header is read, before grey is
  // sized from it.
  png_set_user_limits(png, 1 << 16, 1 << 16);
  png_read_info(png, info);
  png_uint_32 width = 0, height = 0;
  int depth = 0, colour = 0;
  png_get_IHDR(png, info, &width, &height, &depth, &colour, nullptr, nullptr, nullptr);
  out.bitDepth = depth;
  out.colourType = colour;
  png_uint_32 px = 0, py = 0;
  int unit = 0;
  if (png_get_pHYs(png, info, &px, &py, &unit)) {
    out.density.x = px;
    out.density.y = py;
    out.density.unit = unit == PNG_RESOLUTION_METER ? PngDensity::Unit::metre : PngDensity::Unit::none;
  }
  // Everything becomes 8-bit grey for the threshold.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_strip_alpha(png);
  if (colour & PNG_COLOR_MASK_COLOR) png_set_rgb_to_gray_fixed(png, 1, -1, -1);
  png_set_interlace_handling(png);
  // The row size is asked for after this call because only then does it reflect the conversions
  // above.
  png_read_update_info(png, info);
  std::size_t rowBytes = png_get_rowbytes(png, info);
  grey.assign(rowBytes * height, 0);
  rows.assign(height, nullptr);
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = grey.data() + y * rowBytes;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  out.frame.width = static_cast<int>(width);
  out.frame.height = static_cast<int>(height);
  // One byte per pixel is what readPng1's threshold relies on; any other row size is a failure.
  return rowBytes == width;
}

}  // namespace

bool readPng1(const fs::path& file, Png1Reading& out, std::string* error) {
  FILE* fp = std::fopen(file.c_str(), "rb");
  if (!fp) {
    setError(error, "cannot open " + file.string() + ": " + std::strerror(errno));
    return false;
  }
  out = Png1Reading{};
  std::vector<uint8_t> grey;
  std::vector<png_bytep> rows;
  PngErrors errors;
  bool ok = decode(fp, out, grey, rows, errors);
  std::fclose(fp);
  if (!ok) {
    setError(error, "cannot read " + file.string() + ": " + (errors.message.empty() ? "not a PNG file" : errors.message));
    return false;
  }
  out.frame.pixels.resize(grey.size());
  // A grey of 127 becomes 0 and 128 becomes 1.
  for (std::size_t i = 0; i < grey.size(); ++i) out.frame.pixels[i] = grey[i] >= 128 ? 1 : 0;
  out.frame.pixelAspect =
      out.density.x && out.density.y ? static_cast<double>(out.density.x) / out.density.y : 1.0;
  out.frame.graphics = true;
  return true;
}

}  // namespace host
