#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>

#include "formats/detail/tiff_memory.h"
#include "formats/readers.h"

namespace formats {

namespace {

void readResolution(TIFF* tif, Picture& p) {
  float resX = 0;
  float resY = 0;
  uint16_t unit = RESUNIT_INCH;
  TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
  if (TIFFGetField(tif, TIFFTAG_XRESOLUTION, &resX) && resX > 0 && unit != RESUNIT_NONE) {
    if (!TIFFGetField(tif, TIFFTAG_YRESOLUTION, &resY) || !(resY > 0)) resY = resX;
    const double perInch = unit == RESUNIT_CENTIMETER ? 2.54 : 1.0;
    p.dpiX = resX * perInch;
    p.dpiY = resY * perInch;
  }
}

sys::Result<Picture> readDirectory(TIFF* tif, const std::string& error) {
  auto broken = [&]() { return sys::fail("broken TIFF" + (error.empty() ? std::string() : ": " + error)); };
  uint32_t width = 0;
  uint32_t height = 0;
  TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
  if (const sys::Status size = checkSize(width, height); !size) return size.failure();
  uint16_t bits = 1;
  uint16_t samples = 1;
  uint16_t photometric = PHOTOMETRIC_MINISWHITE;
  TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
  const bool hasPhotometric = TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
  const int w = static_cast<int>(width);
  const int h = static_cast<int>(height);
  if (bits == 1 && samples == 1 && !TIFFIsTiled(tif) &&
      (!hasPhotometric || photometric == PHOTOMETRIC_MINISWHITE || photometric == PHOTOMETRIC_MINISBLACK)) {
    sys::Result<Picture> blank = blankLineArt(w, h);
    if (!blank) return blank.failure();
    Picture p = std::move(blank.value());
    if (static_cast<std::size_t>(TIFFScanlineSize64(tif)) != p.stride()) return broken();
    for (int y = 0; y < h; ++y)
      if (TIFFReadScanline(tif, p.row(y), static_cast<uint32_t>(y), 0) < 0) return broken();
    if (photometric == PHOTOMETRIC_MINISWHITE)
      for (uint8_t& b : p.bits) b = static_cast<uint8_t>(~b);
    whitenPadding(p);
    readResolution(tif, p);
    return p;
  }
  char message[1024] = "";
  if (!TIFFRGBAImageOK(tif, message)) return sys::fail(std::string("unsupported TIFF: ") + message);
  TIFFRGBAImage img;
  if (!TIFFRGBAImageBegin(&img, tif, 1, message)) return sys::fail(std::string("unsupported TIFF: ") + message);
  struct End {
    TIFFRGBAImage* img;
    ~End() { TIFFRGBAImageEnd(img); }
  } end{&img};
  img.req_orientation = ORIENTATION_TOPLEFT;
  sys::Result<Picture> blank = blankGrey(w, h);
  if (!blank) return blank.failure();
  Picture p = std::move(blank.value());
  readResolution(tif, p);
  constexpr int bandRows = 64;
  std::vector<uint32_t> band(static_cast<std::size_t>(w) * bandRows);
  for (int y = 0; y < h; y += bandRows) {
    const int rows = std::min(bandRows, h - y);
    img.row_offset = y;
    img.col_offset = 0;
    if (!TIFFRGBAImageGet(&img, band.data(), width, static_cast<uint32_t>(rows))) return broken();
    for (int r = 0; r < rows; ++r) {
      uint8_t* out = p.greyRow(y + r);
      const uint32_t* in = band.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(w);
      for (int x = 0; x < w; ++x) {
        const uint32_t c = in[x];
        // Colour comes premultiplied by its alpha; what is transparent is paper.
        const unsigned grey = luminance(TIFFGetR(c), TIFFGetG(c), TIFFGetB(c));
        out[x] = static_cast<uint8_t>(std::min(255u, grey + 255 - TIFFGetA(c)));
      }
    }
  }
  return p;
}

}  // namespace

namespace {

// Room for the largest picture allowed, one byte a sample in one strip.
constexpr tmsize_t maxTiffAllocation = tmsize_t{1} << 28;

sys::Result<std::vector<Picture>> readTiffFrom(std::span<const uint8_t> bytes, std::vector<uint8_t>* storage,
                                               std::string* brokenOff) {
  if (bytes.size() >= 8 && (std::memcmp(bytes.data(), "II*\0", 4) == 0 || std::memcmp(bytes.data(), "MM\0*", 4) == 0))
    // Uncompressed one-bit files with the rows in one block, as the editor and most
    // scanners of that era write them, are read directly, tag 285 carried.
    if (auto rows = plainTiffRows(bytes)) {
      sys::Result<Picture> page = pictureOfRows(*rows, bytes, storage);
      if (!page) return page.failure();
      std::vector<Picture> pages;
      pages.push_back(std::move(page.value()));
      return pages;
    }
  TiffMemory file{bytes, nullptr, 0, {}};
  const TiffHandle tif = openTiffInMemory(file, "picture", "r", maxTiffAllocation);
  if (!tif) return sys::fail("broken TIFF" + (file.error.empty() ? std::string() : ": " + file.error));
  std::vector<Picture> pages;
  std::size_t pixels = 0;
  // Why the pages end before the file says they do.
  std::string cut;
  for (;;) {
    uint32_t kind = 0;
    // Reduced-resolution copies (thumbnails) are not pages.
    if (!TIFFGetField(tif.get(), TIFFTAG_SUBFILETYPE, &kind) || !(kind & FILETYPE_REDUCEDIMAGE)) {
      sys::Result<Picture> page = readDirectory(tif.get(), file.error);
      if (!page && pages.empty()) return page.failure();
      if (!page) {
        cut = page.error();
        break;
      }
      pages.push_back(std::move(page.value()));
      pixels += static_cast<std::size_t>(pages.back().width) * static_cast<std::size_t>(pages.back().height);
      if (pixels > maxPixels) return sys::fail("the pictures are too large");
    }
    if (TIFFLastDirectory(tif.get())) break;
    if (!TIFFReadDirectory(tif.get())) {
      cut = "broken directory";
      break;
    }
  }
  if (!cut.empty() && !pages.empty()) {
    if (!brokenOff) return sys::fail("page " + std::to_string(pages.size() + 1) + ": " + cut);
    *brokenOff = cut;
  }
  if (pages.empty()) return sys::fail("the TIFF file holds no page");
  return pages;
}

}  // namespace

sys::Result<std::vector<Picture>> readTiff(std::span<const uint8_t> bytes, std::string* brokenOff) {
  return readTiffFrom(bytes, nullptr, brokenOff);
}

sys::Result<std::vector<Picture>> readTiff(std::vector<uint8_t>&& file, std::string* brokenOff) {
  return readTiffFrom(file, &file, brokenOff);
}

}  // namespace formats
