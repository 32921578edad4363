#include "formats/photo/photo_readers.h"
#include "formats/readers.h"

namespace formats {

namespace {

sys::Result<std::vector<Picture>> onePage(sys::Result<Picture>&& page) {
  if (!page) return page.failure();
  std::vector<Picture> pages;
  pages.push_back(std::move(page.value()));
  return pages;
}

}  // namespace

sys::Result<std::vector<Picture>> readPictures(std::span<const uint8_t> bytes, std::string* brokenOff) {
  const InputFormat format = sniffFormat(bytes);
  if (format == InputFormat::tiff) return readTiff(bytes, brokenOff);
  if (format == InputFormat::jpeg) return onePage(readJpeg(bytes));
  if (format == InputFormat::webp) return onePage(readWebp(bytes));
  return onePage(readPage(format, bytes));
}

sys::Result<std::vector<Picture>> readPictures(std::vector<uint8_t>&& file, std::string* brokenOff) {
  const InputFormat format = sniffFormat(file);
  if (format == InputFormat::tiff) return readTiff(std::move(file), brokenOff);
  if (format == InputFormat::jpeg || format == InputFormat::webp) return readPictures(std::span<const uint8_t>(file));
  return onePage(format == InputFormat::pnm ? readPnm(std::move(file)) : readPage(format, file));
}

}  // namespace formats
