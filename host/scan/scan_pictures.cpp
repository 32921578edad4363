#include "host/scan/scan_pictures.h"

#include <algorithm>
#include <stdexcept>

#include "formats/readers.h"
#include "host/modules/modules.h"
#include "sys/files.h"

namespace host {

std::vector<formats::Picture> readPictureFile(const std::string& file, std::string* brokenOff) {
  const sys::Result<std::vector<uint8_t>> read = sys::readFileBytes(file, formats::maxFileBytes);
  if (!read) throw std::runtime_error(read.error());
  const std::vector<uint8_t>& bytes = *read;
  const formats::InputFormat format = formats::sniffFormat(bytes);
  if (format == formats::InputFormat::tiff) {
    sys::Result<std::vector<formats::Picture>> pages = loadTiffPictures(bytes, brokenOff);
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
    // Only the first page is under the scanner: a break after it does not matter.
    std::string brokenOff;
    std::vector<formats::Picture> pages = readPictureFile(file.string(), &brokenOff);
    const formats::Picture& p = pages.front();
    return greyImageOf(p, columnsUnderHead(head, p.dpiX, p.width));
  } catch (const std::exception& e) {
    throw std::runtime_error(file.string() + ": " + e.what());
  }
}

}  // namespace host
