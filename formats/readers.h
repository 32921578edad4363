#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "formats/picture.h"

namespace formats {

// The formats the converter reads, told apart by their first bytes (CUT, which has no
// signature, by its structure).
enum class InputFormat : uint8_t { png, pnm, tiff, cut, img, pcx, ocr, msp, jpeg, webp, unknown };

InputFormat sniffFormat(std::span<const uint8_t> bytes);
const char* formatName(InputFormat format);

// What a file of no format the converter reads is told.
inline constexpr const char* unknownFormatMessage = "not a PNG, PBM, PGM, PPM, TIFF, CUT, IMG, PCX, OCR or MSP picture";

// The most of a file the readers take in: more than any picture they accept can be
// held in.
constexpr std::size_t maxFileBytes = 4 * maxPixels;

// Every page of a picture file in memory. TIFF takes libtiff, JPEG and WebP their
// libraries (the formats_tiff and formats_photo libraries); the editor reads them
// through its module. A file of many pages that breaks
// off after its first (a directory or a page that cannot be read) gives the pages
// before the break, and the reason in `brokenOff` ("broken directory"); without
// `brokenOff` it fails ("page 2: broken directory").
sys::Result<std::vector<Picture>> readPictures(std::span<const uint8_t> bytes,
                                               std::string* brokenOff = nullptr);

// The same for a file whose bytes are no longer needed: an uncompressed line-art page
// (raw PBM, the editor's TIFF) is made in their storage.
sys::Result<std::vector<Picture>> readPictures(std::vector<uint8_t>&& file, std::string* brokenOff = nullptr);

// What the user is told of such a file: "page 2 of FILE: broken directory; 1 page read".
std::string brokenOffLine(const std::string& file, std::size_t pagesRead, const std::string& reason);

// Where the rows of an uncompressed one-bit page lie in its file: a raw PBM, or a TIFF
// of one page whose rows are one block (as the editor, most scanners and netpbm write
// them). Rows of stride() bytes from `offset`; `inverted`: a set bit is ink.
struct RawRows {
  std::size_t offset = 0;
  int width = 0;
  int height = 0;
  bool inverted = false;
  double dpiX = 0;
  double dpiY = 0;
  std::optional<uint32_t> pageTag;
  std::size_t stride() const { return (static_cast<std::size_t>(width) + 7) / 8; }
};
std::optional<RawRows> rawRowsOf(std::span<const uint8_t> file);
std::optional<RawRows> plainTiffRows(std::span<const uint8_t> file);
std::optional<RawRows> rawPbmRows(std::span<const uint8_t> file);
// The same from the first bytes of a file of `fileSize` bytes: nothing unless the whole
// header lies within `head` and the file holds all of its rows.
std::optional<RawRows> rawPbmRows(std::span<const uint8_t> head, std::size_t fileSize);

// Reads `count` bytes of the file at `offset` into `out`; false when they are not all there.
using ReadAt = std::function<bool(std::size_t offset, uint8_t* out, std::size_t count)>;
// The part x, y, width, height (within the rows) of a file's raw rows, reading only the
// bytes of that part: the picture cropped() makes of pictureOfRows(), without the whole.
sys::Result<Picture> croppedRows(const RawRows& rows, const ReadAt& readAt, int x, int y, int width, int height);

// The picture of the rows of `bytes`: made in the storage of `file` when given (it holds
// `bytes`, which are no longer needed), else copied.
sys::Result<Picture> pictureOfRows(const RawRows& rows, std::span<const uint8_t> bytes, std::vector<uint8_t>* file);

// The size a picture file's header declares, read without decoding anything, where the
// format puts it at a fixed place (PNG); nothing otherwise.
struct DeclaredSize {
  long width = 0;
  long height = 0;
};
std::optional<DeclaredSize> declaredSize(std::span<const uint8_t> bytes);

// The one page of a file of any format but TIFF, JPEG and WebP (which the editor's
// own readers do not know: they give the unknown format's reason).
sys::Result<Picture> readPage(InputFormat format, std::span<const uint8_t> bytes);

// The readers one by one. TIFF and PCX keep their multi-page and multi-plane rules to
// themselves; the rest hold one page.
sys::Result<Picture> readPng(std::span<const uint8_t> bytes);
sys::Result<Picture> readPnm(std::span<const uint8_t> bytes);
sys::Result<Picture> readPnm(std::vector<uint8_t>&& file);
sys::Result<std::vector<Picture>> readTiff(std::span<const uint8_t> bytes, std::string* brokenOff = nullptr);
sys::Result<std::vector<Picture>> readTiff(std::vector<uint8_t>&& file, std::string* brokenOff = nullptr);
sys::Result<Picture> readCut(std::span<const uint8_t> bytes);
sys::Result<Picture> readImg(std::span<const uint8_t> bytes);
sys::Result<Picture> readPcx(std::span<const uint8_t> bytes);
sys::Result<Picture> readOcr(std::span<const uint8_t> bytes);
sys::Result<Picture> readMsp(std::span<const uint8_t> bytes);

}  // namespace formats
