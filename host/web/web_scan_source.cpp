#include "host/web/web_scan_source.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "formats/writers.h"
#include "host/scan/scan_sample.h"
#include "sys/replace_file.h"

namespace host::web {
namespace {

// The largest picture taken, as for the native picture readers.
constexpr int maxPictureSide = 1 << 15;

// A binary PGM (P5, maxval 255): the page's decoder writes no other kind.
GreyImage readPgm(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + file);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::size_t at = 0;
  auto token = [&]() -> std::string {
    while (at < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[at]))) ++at;
    const std::size_t start = at;
    while (at < bytes.size() && !std::isspace(static_cast<unsigned char>(bytes[at]))) ++at;
    return bytes.substr(start, at - start);
  };
  auto number = [&]() {
    const std::string t = token();
    if (t.empty() || t.size() > 6 || t.find_first_not_of("0123456789") != std::string::npos)
      throw std::runtime_error(file + ": not a grey PGM picture");
    return std::stoi(t);
  };
  if (token() != "P5") throw std::runtime_error(file + ": not a grey PGM picture");
  GreyImage picture;
  picture.width = number();
  picture.height = number();
  if (number() != 255) throw std::runtime_error(file + ": not an 8-bit grey picture");
  ++at;  // the one white-space byte before the pixels
  if (picture.width <= 0 || picture.height <= 0 || picture.width > maxPictureSide || picture.height > maxPictureSide)
    throw std::runtime_error(file + ": picture size out of range");
  const std::size_t size = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
  if (at > bytes.size() || bytes.size() - at < size) throw std::runtime_error(file + ": picture cut short");
  picture.pixels.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                        bytes.begin() + static_cast<std::ptrdiff_t>(at + size));
  return picture;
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

void WebScanSource::usePicture(const std::string& pgmFile) { usePicture(pgmFile, runThreshold_); }

void WebScanSource::usePicture(const std::string& pgmFile, std::optional<int> threshold) {
  picture_ = readPgm(pgmFile);
  threshold_ = threshold;
  lines_.reset();
}

int WebScanSource::preview(const std::string& pgmFile, std::optional<int> threshold,
                           const std::string& pbmFile) const {
  const GreyImage picture = readPgm(pgmFile);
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
  if (!pbm) throw std::runtime_error("cannot write " + pbmFile + ": " + pbm.error());
  if (const sys::Status written = sys::replaceFile(pbmFile, pbm->data(), pbm->size()); !written)
    throw std::runtime_error(written.error());
  return taken;
}

}  // namespace host::web
