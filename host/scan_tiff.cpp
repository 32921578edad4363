/*
 * Turns the first image of a TIFF into grey rows, keeping only the columns under the scan head.
 * The handle is opened with its own message handlers, so the first libtiff error ends up in the
 * text of the exception. Size and resolution are read first, then libtiff's RGBA reader delivers
 * bands of rows that are reduced to grey on white paper.
 */
#include "host/scan_tiff.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "host/scan_picture_parts.h"

namespace host {

namespace {

using picture::fail;

void tiffMessage(std::string* message, const char* module, const char* format, va_list args) {
  if (!message->empty()) return;  // the first error is the cause
  char text[512];
  std::vsnprintf(text, sizeof text, format, args);
  *message = module && *module ? std::string(module) + ": " + text : text;
}

int tiffError(TIFF*, void* user, const char* module, const char* format, va_list args) {
  tiffMessage(static_cast<std::string*>(user), module, format, args);
  return 1;
}

// A non-zero return tells libtiff that the message is dealt with, so its global handler prints
// nothing.
int tiffWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct TiffCloser {
  void operator()(TIFF* t) const { TIFFClose(t); }
};

}  // namespace

GreyImage readTiff(const std::filesystem::path& file, const ScanHead& head) {
  // Declared before the handle because the error handler keeps its address, and closing the handle
  // may still report an error.
  std::string error;
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  TIFFOpenOptionsSetErrorHandlerExtR(options, tiffError, &error);
  TIFFOpenOptionsSetWarningHandlerExtR(options, tiffWarning, nullptr);
  std::unique_ptr<TIFF, TiffCloser> tif(TIFFOpenExt(file.c_str(), "r", options));
  TIFFOpenOptionsFree(options);
  auto broken = [&]() { fail("broken TIFF" + (error.empty() ? std::string() : ": " + error)); };
  if (!tif) broken();
  uint32_t width = 0;
  uint32_t height = 0;
  TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &height);
  // A missing size tag leaves its zero and is refused here too. The later casts to int rely on
  // this check.
  if (width == 0 || height == 0 || width > picture::maxSide || height > picture::maxSide)
    fail("the picture size is out of range");
  float resX = 0;
  float resY = 0;
  uint16_t unit = RESUNIT_INCH;
  double dpiX = 0;
  double dpiY = 0;
  // A file without the unit tag counts as inches. Without a usable horizontal resolution both dpi
  // values stay 0.
  TIFFGetFieldDefaulted(tif.get(), TIFFTAG_RESOLUTIONUNIT, &unit);
  if (TIFFGetField(tif.get(), TIFFTAG_XRESOLUTION, &resX) && resX > 0 && unit != RESUNIT_NONE) {
    if (!TIFFGetField(tif.get(), TIFFTAG_YRESOLUTION, &resY) || !(resY > 0)) resY = resX;
    // 100 pixels per centimetre become 254 dpi.
    const double perInch = unit == RESUNIT_CENTIMETER ? 2.54 : 1.0;
    dpiX = resX * perInch;
    dpiY = resY * perInch;
  }
  char message[1024] = "";
  if (!TIFFRGBAImageOK(tif.get(), message)) fail(std::string("unsupported TIFF: ") + message);
  TIFFRGBAImage img;
  if (!TIFFRGBAImageBegin(&img, tif.get(), 1, message)) fail(std::string("unsupported TIFF: ") + message);
  // Declared after the handle, so the reader's state is released before the file is closed, also
  // when an exception leaves the function.
  struct End {
    TIFFRGBAImage* img;
    ~End() { TIFFRGBAImageEnd(img); }
  } end{&img};
  img.req_orientation = ORIENTATION_TOPLEFT;
  const int kept = columnsUnderHead(head, dpiX, static_cast<int>(width));
  GreyImage image = picture::startImage(static_cast<int>(width), static_cast<int>(height), kept, dpiX, dpiY);
  // Bands of rows, only the kept columns.
  constexpr int bandRows = 64;
  std::vector<uint32_t> band(static_cast<std::size_t>(kept) * bandRows);
  for (int y = 0; y < image.height; y += bandRows) {
    // The last band may be short: 150 rows are read as 64, 64 and 22.
    const int rows = std::min(bandRows, image.height - y);
    img.row_offset = y;
    img.col_offset = 0;
    if (!TIFFRGBAImageGet(&img, band.data(), static_cast<uint32_t>(kept), static_cast<uint32_t>(rows)))
      broken();
    for (int r = 0; r < rows; ++r) {
      uint8_t* out = image.row(y + r);
      const uint32_t* in = band.data() + static_cast<std::size_t>(r) * kept;
      for (int x = 0; x < kept; ++x) {
        const uint32_t p = in[x];
        // Colour comes premultiplied by its alpha; what is transparent is paper.
        const unsigned grey = picture::luminance(TIFFGetR(p), TIFFGetG(p), TIFFGetB(p));
        // Adds the white that shows through: alpha 0 gives 255, opaque pixels keep their grey, and
        // black at alpha 128 gives 127.
        out[x] = static_cast<uint8_t>(std::min(255u, grey + 255 - TIFFGetA(p)));
      }
    }
  }
  return image;
}

}  // namespace host
