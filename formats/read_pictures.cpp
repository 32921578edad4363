#include "formats/readers.h"

namespace formats {

std::vector<Picture> readPictures(std::span<const uint8_t> bytes) {
  const InputFormat format = sniffFormat(bytes);
  if (format == InputFormat::tiff) return readTiff(bytes);
  std::vector<Picture> pages;
  pages.push_back(readPage(format, bytes));
  return pages;
}

std::vector<Picture> readPictures(std::vector<uint8_t>&& file) {
  const InputFormat format = sniffFormat(file);
  if (format == InputFormat::tiff) return readTiff(std::move(file));
  std::vector<Picture> pages;
  pages.push_back(format == InputFormat::pnm ? readPnm(std::move(file)) : readPage(format, file));
  return pages;
}

}  // namespace formats
