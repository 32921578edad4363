#include "host/scan/scan_pictures.h"

#include <algorithm>
#include <stdexcept>

#include "formats/readers.h"
#include "host/modules/modules.h"
#include "sys/files.h"

namespace host {

std::vector<formats::Picture> readPictureFile(const std::string& file) {
  const sys::Result<std::vector<uint8_t>> read = sys::readFileBytes(file, formats::maxFileBytes);
  if (!read) throw std::runtime_error(read.error());
  const std::vector<uint8_t>& bytes = *read;
  const formats::InputFormat format = formats::sniffFormat(bytes);
  if (format == formats::InputFormat::tiff) {
    sys::Result<std::vector<formats::Picture>> pages = loadTiffPictures(bytes);
    if (!pages) throw std::runtime_error(pages.error());
    return std::move(*pages);
  }
  if (format == formats::InputFormat::jpeg || format == formats::InputFormat::webp) {
    sys::Result<std::vector<formats::Picture>> pages = loadPhotoPictures(bytes);
    if (!pages) throw std::runtime_error(pages.error());
    return std::move(*pages);
  }
  sys::Result<formats::Picture> page = formats::readPage(format, bytes);
  if (!page) throw std::runtime_error(page.error());
  std::vector<formats::Picture> pages;
  pages.push_back(std::move(page.value()));
  return pages;
}

GreyImage readPicture(const std::filesystem::path& file, const ScanHead& head) {
  try {
    std::vector<formats::Picture> pages = readPictureFile(file.string());
    const formats::Picture& p = pages.front();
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
