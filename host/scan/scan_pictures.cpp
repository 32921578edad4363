#include "host/scan/scan_pictures.h"

#include <algorithm>

#include "formats/readers.h"
#include "host/modules/modules.h"
#include "sys/files.h"

namespace host {

sys::Result<std::vector<formats::Picture>> readPictureFile(const std::string& file, std::string* brokenOff) {
  const sys::Result<std::vector<uint8_t>> read = sys::readFileBytes(file, formats::maxFileBytes);
  if (!read) return read.failure();
  const std::vector<uint8_t>& bytes = *read;
  const formats::InputFormat format = formats::sniffFormat(bytes);
  if (format == formats::InputFormat::tiff) return loadTiffPictures(bytes, brokenOff);
  if (format == formats::InputFormat::jpeg || format == formats::InputFormat::webp) return loadPhotoPictures(bytes);
  sys::Result<formats::Picture> page = formats::readPage(format, bytes);
  if (!page) return page.failure();
  std::vector<formats::Picture> pages;
  pages.push_back(std::move(page.value()));
  return pages;
}

sys::Result<GreyImage> readPicture(const std::filesystem::path& file, const ScanHead& head) {
  // Only the first page is under the scanner: a break after it does not matter.
  std::string brokenOff;
  const sys::Result<std::vector<formats::Picture>> pages = readPictureFile(file.string(), &brokenOff);
  if (!pages) return pages.failure(file.string() + ": ");
  const formats::Picture& p = pages->front();
  return greyImageOf(p, columnsUnderHead(head, p.dpiX, p.width));
}

}  // namespace host
