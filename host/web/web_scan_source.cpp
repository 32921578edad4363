#include "host/web/web_scan_source.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "formats/readers.h"
#include "formats/writers.h"
#include "host/scan/scan_sample.h"
#include "sys/files.h"
#include "sys/replace_file.h"

namespace host::web {
namespace {

// The largest picture taken, as for the native picture readers.
constexpr int maxPictureSide = 1 << 15;

// The grey picture the page's decoder writes (a PGM), by the converter's PNM reader.
sys::Result<GreyImage> readPgm(const std::string& file) {
  const sys::Result<std::vector<uint8_t>> bytes = sys::readFileBytes(file, formats::maxFileBytes);
  if (!bytes) return bytes.failure("cannot open " + file + ": ");
  const sys::Result<formats::Picture> picture = formats::readPnm(*bytes);
  if (!picture) return picture.failure(file + ": ");
  if (picture->width > maxPictureSide || picture->height > maxPictureSide)
    return sys::fail(file + ": picture size out of range");
  return greyImageOf(*picture, picture->width);
}

}  // namespace

WebScanSource::WebScanSource(int headPixels, std::optional<int> threshold)
    : head_{pc::scanResolutionForWidth(headPixels).dpi, headPixels}, runThreshold_(threshold), threshold_(threshold) {}

bool WebScanSource::nextLine(std::vector<uint8_t>& bits) {
  if (!lines_)
    lines_.emplace(head_.pixels, lineartLines(picture_ ? *picture_ : makeSampleDocument(), head_, threshold_),
                   head_.dpi);
  return lines_->nextLine(bits);
}

void WebScanSource::useSample() {
  threshold_ = runThreshold_;
  picture_.reset();
  lines_.reset();
}

sys::Status WebScanSource::usePicture(const std::string& pgmFile) { return usePicture(pgmFile, runThreshold_); }

sys::Status WebScanSource::usePicture(const std::string& pgmFile, std::optional<int> threshold) {
  sys::Result<GreyImage> picture = readPgm(pgmFile);
  if (!picture) return picture.failure();
  picture_ = std::move(*picture);
  threshold_ = threshold;
  lines_.reset();
  return {};
}

sys::Result<int> WebScanSource::preview(const std::string& pgmFile, std::optional<int> threshold,
                                        const std::string& pbmFile) const {
  const sys::Result<GreyImage> read = readPgm(pgmFile);
  if (!read) return read.failure();
  const GreyImage& picture = *read;
  const int taken = threshold ? std::clamp(*threshold, 0, 256) : otsuThreshold(resampleToHead(picture, head_));
  const std::vector<std::vector<uint8_t>> lines = lineartLines(picture, head_, taken);
  // As a line-art picture (a set bit white), the PBM the page reads next, put in place
  // of the old one only when whole.
  formats::Picture art;
  art.width = head_.pixels;
  art.height = static_cast<int>(lines.size());
  art.bits.reserve(art.stride() * lines.size());
  for (const std::vector<uint8_t>& line : lines)
    for (std::size_t i = 0; i < art.stride(); ++i) art.bits.push_back(static_cast<uint8_t>(~(i < line.size() ? line[i] : 0)));
  const sys::Result<std::vector<uint8_t>> pbm = formats::encodePbm(art);
  if (!pbm) return pbm.failure("cannot write " + pbmFile + ": ");
  if (const sys::Status written = sys::replaceFile(pbmFile, pbm->data(), pbm->size()); !written)
    return written.failure();
  return taken;
}

}  // namespace host::web
