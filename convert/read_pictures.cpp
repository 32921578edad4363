#include "convert/readers.h"

namespace convert {

std::vector<Picture> readPictures(std::span<const uint8_t> bytes) {
  const InputFormat format = sniffFormat(bytes);
  if (format == InputFormat::tiff) return readTiff(bytes);
  std::vector<Picture> pages;
  pages.push_back(readPage(format, bytes));
  return pages;
}

}  // namespace convert
