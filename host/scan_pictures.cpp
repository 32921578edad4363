#include "host/scan_pictures.h"

#include <png.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "host/modules.h"
#include "host/scan_picture_parts.h"

namespace host {

namespace {

using picture::fail;
using picture::luminance;
using picture::maxKeptPixels;
using picture::maxSide;
using picture::metresPerInch;
using picture::startImage;

// ---- PBM, PGM, PPM ----

class PnmParser {
 public:
  explicit PnmParser(std::string bytes) : bytes_(std::move(bytes)) {}

  // The next header number, past blanks and comments.
  long number() {
    for (;;) {
      while (at_ < bytes_.size() && std::isspace(static_cast<unsigned char>(bytes_[at_]))) ++at_;
      if (at_ < bytes_.size() && bytes_[at_] == '#') {
        while (at_ < bytes_.size() && bytes_[at_] != '\n' && bytes_[at_] != '\r') ++at_;
        continue;
      }
      break;
    }
    if (at_ >= bytes_.size() || !std::isdigit(static_cast<unsigned char>(bytes_[at_])))
      fail("broken netpbm header");
    long value = 0;
    while (at_ < bytes_.size() && std::isdigit(static_cast<unsigned char>(bytes_[at_]))) {
      value = value * 10 + (bytes_[at_++] - '0');
      if (value > 1'000'000'000) fail("broken netpbm header");
    }
    return value;
  }
  // One plain-format bit: a digit 0 or 1, blanks between allowed but not needed.
  int plainBit() {
    while (at_ < bytes_.size() &&
           (std::isspace(static_cast<unsigned char>(bytes_[at_])) || bytes_[at_] == '#')) {
      if (bytes_[at_] == '#')
        while (at_ < bytes_.size() && bytes_[at_] != '\n') ++at_;
      else
        ++at_;
    }
    if (at_ >= bytes_.size()) fail("the picture data end early");
    char c = bytes_[at_++];
    if (c != '0' && c != '1') fail("broken plain PBM data");
    return c - '0';
  }
  // The single blank after the header of the raw formats.
  void endOfHeader() {
    if (at_ >= bytes_.size() || !std::isspace(static_cast<unsigned char>(bytes_[at_])))
      fail("broken netpbm header");
    ++at_;
  }
  const uint8_t* raw(std::size_t count) {
    if (bytes_.size() - at_ < count) fail("the picture data end early");
    const uint8_t* p = reinterpret_cast<const uint8_t*>(bytes_.data()) + at_;
    at_ += count;
    return p;
  }
  void skipMagic() { at_ = 2; }

 private:
  std::string bytes_;
  std::size_t at_ = 0;
};

GreyImage readPnm(std::string bytes, const ScanHead& head) {
  const char kind = bytes[1];
  PnmParser p(std::move(bytes));
  p.skipMagic();
  const long width = p.number();
  const long height = p.number();
  const bool bitmap = kind == '1' || kind == '4';
  const long maxval = bitmap ? 1 : p.number();
  if (width <= 0 || height <= 0 || width > maxSide || height > maxSide)
    fail("the picture size is out of range");
  if (maxval < 1 || maxval > 65535) fail("the netpbm maximum value is out of range");
  const int w = static_cast<int>(width);
  const int kept = columnsUnderHead(head, 0, w);
  GreyImage image = startImage(w, static_cast<int>(height), kept, 0, 0);
  const bool plain = kind <= '3';
  const int channels = kind == '3' || kind == '6' ? 3 : 1;
  const std::size_t sampleBytes = maxval > 255 ? 2 : 1;
  if (!plain) p.endOfHeader();
  auto scale = [maxval](long v) {
    if (v > maxval) fail("a netpbm sample is above the maximum value");
    return static_cast<unsigned>((v * 255 + maxval / 2) / maxval);
  };
  std::vector<unsigned> sample(3);
  for (int y = 0; y < image.height; ++y) {
    uint8_t* out = image.row(y);
    if (kind == '4') {
      const uint8_t* in = p.raw(static_cast<std::size_t>((w + 7) / 8));
      for (int x = 0; x < kept; ++x) out[x] = (in[x / 8] & (0x80 >> (x % 8))) ? 0 : 255;
      continue;
    }
    const uint8_t* in =
        plain || kind == '1' ? nullptr : p.raw(static_cast<std::size_t>(w) * channels * sampleBytes);
    for (int x = 0; x < w; ++x) {
      if (kind == '1') {
        const int bit = p.plainBit();
        if (x < kept) out[x] = bit ? 0 : 255;
        continue;
      }
      for (int c = 0; c < channels; ++c) {
        long v;
        if (plain) {
          v = p.number();
        } else {
          const uint8_t* s = in + (static_cast<std::size_t>(x) * channels + c) * sampleBytes;
          v = sampleBytes == 2 ? (s[0] << 8 | s[1]) : s[0];
        }
        sample[static_cast<std::size_t>(c)] = scale(v);
      }
      if (x < kept)
        out[x] = channels == 3 ? luminance(sample[0], sample[1], sample[2]) : static_cast<uint8_t>(sample[0]);
    }
  }
  return image;
}

// ---- PNG ----

struct PngErrors {
  std::jmp_buf jump;
  std::string message;
};

void pngError(png_structp png, png_const_charp message) {
  auto* errors = static_cast<PngErrors*>(png_get_error_ptr(png));
  errors->message = message;
  std::longjmp(errors->jump, 1);
}

void pngWarning(png_structp, png_const_charp) {}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// Everything that needs cleaning up lives outside the function that may longjmp.
struct PngRead {
  std::unique_ptr<std::FILE, FileCloser> file;
  png_structp png = nullptr;
  png_infop info = nullptr;
  PngErrors errors;
  std::vector<uint8_t> rows;
  std::vector<png_bytep> pointers;
  GreyImage image;
  ~PngRead() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

// libpng leaves by longjmp on an error: nothing here may need a destructor.
bool pngDecode(PngRead& r, const ScanHead& head) {
  if (setjmp(r.errors.jump)) return false;
  png_init_io(r.png, r.file.get());
  png_set_user_limits(r.png, maxSide, maxSide);
  png_read_info(r.png, r.info);
  const int width = static_cast<int>(png_get_image_width(r.png, r.info));
  const int height = static_cast<int>(png_get_image_height(r.png, r.info));
  double dpiX = 0;
  double dpiY = 0;
  png_uint_32 resX = 0;
  png_uint_32 resY = 0;
  int unit = 0;
  if (png_get_pHYs(r.png, r.info, &resX, &resY, &unit) && unit == PNG_RESOLUTION_METER && resX && resY) {
    dpiX = resX * metresPerInch;
    dpiY = resY * metresPerInch;
  }
  png_set_expand(r.png);
  png_set_strip_16(r.png);
  png_set_rgb_to_gray(r.png, PNG_ERROR_ACTION_NONE, -1, -1);
  const int passes = png_set_interlace_handling(r.png);
  png_read_update_info(r.png, r.info);
  const int channels = png_get_channels(r.png, r.info);  // grey, or grey and alpha
  const int kept = columnsUnderHead(head, dpiX, width);
  r.image = startImage(width, height, kept, dpiX, dpiY);
  const std::size_t rowBytes = png_get_rowbytes(r.png, r.info);
  // An interlaced picture needs all its rows at once; otherwise one row at a time.
  const std::size_t heldRows = passes > 1 ? static_cast<std::size_t>(height) : 1;
  if (rowBytes * heldRows > 4 * maxKeptPixels) fail("the picture is too large");
  r.rows.resize(rowBytes * heldRows);
  auto keepRow = [&](int y, const uint8_t* in) {
    uint8_t* out = r.image.row(y);
    for (int x = 0; x < kept; ++x) {
      const unsigned grey = in[x * channels];
      const unsigned alpha = channels == 2 ? in[x * channels + 1] : 255;
      out[x] = static_cast<uint8_t>((grey * alpha + 255 * (255 - alpha) + 127) / 255);
    }
  };
  if (passes > 1) {
    r.pointers.resize(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) r.pointers[static_cast<std::size_t>(y)] = r.rows.data() + rowBytes * y;
    png_read_image(r.png, r.pointers.data());
    for (int y = 0; y < height; ++y) keepRow(y, r.pointers[static_cast<std::size_t>(y)]);
  } else {
    for (int y = 0; y < height; ++y) {
      png_read_row(r.png, r.rows.data(), nullptr);
      keepRow(y, r.rows.data());
    }
  }
  return true;
}

GreyImage readPng(const std::filesystem::path& file, const ScanHead& head) {
  PngRead r;
  r.file.reset(std::fopen(file.c_str(), "rb"));
  if (!r.file) fail(std::strerror(errno));
  r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r.errors, pngError, pngWarning);
  if (!r.png) fail("out of memory");
  r.info = png_create_info_struct(r.png);
  if (!r.info) fail("out of memory");
  if (!pngDecode(r, head)) fail("broken PNG: " + r.errors.message);
  return std::move(r.image);
}

std::string readHead(const std::filesystem::path& file, std::size_t count) {
  std::ifstream in(file, std::ios::binary);
  if (!in) fail(std::strerror(errno));
  std::string bytes(count, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(count));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

std::string readAll(const std::filesystem::path& file) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) fail(ec.message());
  if (size > 4 * maxKeptPixels) fail("the picture is too large");
  std::ifstream in(file, std::ios::binary);
  if (!in) fail(std::strerror(errno));
  std::string bytes(static_cast<std::size_t>(size), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(size));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

}  // namespace

GreyImage readPicture(const std::filesystem::path& file, const ScanHead& head) {
  try {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) fail("is a folder");
    const std::string magic = readHead(file, 8);
    if (magic.size() >= 8 && !png_sig_cmp(reinterpret_cast<png_const_bytep>(magic.data()), 0, 8))
      return readPng(file, head);
    if (magic.size() >= 4 && (magic.compare(0, 4, "II*\0", 4) == 0 || magic.compare(0, 4, "MM\0*", 4) == 0 ||
                              magic.compare(0, 4, "II+\0", 4) == 0 || magic.compare(0, 4, "MM\0+", 4) == 0))
      return loadTiffPicture(file, head);
    if (magic.size() >= 2 && magic[0] == 'P' && magic[1] >= '1' && magic[1] <= '6')
      return readPnm(readAll(file), head);
    fail("not a PNG, PBM, PGM, PPM or TIFF picture");
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(file.string() + ": " + e.what());
  }
}

}  // namespace host
