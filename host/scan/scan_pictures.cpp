#include "host/scan/scan_pictures.h"

#include <algorithm>
#include <stdexcept>

#include "convert/readers.h"
#include "host/modules/modules.h"

namespace host {

std::vector<convert::Picture> readPictureFile(const std::string& file) {
  const std::vector<uint8_t> bytes = convert::readFileBytes(file);
  const convert::InputFormat format = convert::sniffFormat(bytes);
  if (format == convert::InputFormat::tiff) {
    sys::Result<std::vector<convert::Picture>> pages = loadTiffPictures(bytes);
    if (!pages) throw std::runtime_error(pages.error());
    return std::move(*pages);
  }
  std::vector<convert::Picture> pages;
  pages.push_back(convert::readPage(format, bytes));
  return pages;
}

GreyImage readPicture(const std::filesystem::path& file, const ScanHead& head) {
  try {
    std::vector<convert::Picture> pages = readPictureFile(file.string());
    const convert::Picture& p = pages.front();
    const int kept = columnsUnderHead(head, p.dpiX, p.width);
    GreyImage image;
    image.width = kept;
    image.height = p.height;
    image.dpiX = p.dpiX;
    image.dpiY = p.dpiY;
    image.pixels.resize(static_cast<std::size_t>(kept) * static_cast<std::size_t>(p.height));
    for (int y = 0; y < p.height; ++y) {
      uint8_t* out = image.row(y);
      if (p.isGrey()) {
        std::copy_n(p.greyRow(y), kept, out);
        continue;
      }
      for (int x = 0; x < kept; ++x) out[x] = p.white(x, y) ? 255 : 0;
    }
    return image;
  } catch (const std::exception& e) {
    throw std::runtime_error(file.string() + ": " + e.what());
  }
}

}  // namespace host
