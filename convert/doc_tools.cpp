#include "doc_tools.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "formats/scale.h"

namespace convert {

namespace {

std::string dims(int w, int h) { return std::to_string(w) + " x " + std::to_string(h); }

}  // namespace

sys::Result<Part> partWithin(int pictureWidth, int pictureHeight, int x, int y, int width, int height,
                             std::vector<std::string>& notes) {
  const long right = std::min<long>(static_cast<long>(x) + width, pictureWidth);
  const long bottom = std::min<long>(static_cast<long>(y) + height, pictureHeight);
  if (x >= pictureWidth || y >= pictureHeight)
    return sys::fail("the part " + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(width) + "," +
                     std::to_string(height) + " lies outside the picture (" + dims(pictureWidth, pictureHeight) +
                     ")");
  const int w = static_cast<int>(right - x), h = static_cast<int>(bottom - y);
  if (w != width || h != height)
    notes.push_back("the part " + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(width) + "," +
                    std::to_string(height) + " reaches past the picture's edge (" +
                    dims(pictureWidth, pictureHeight) + "): taking " + std::to_string(x) + "," + std::to_string(y) +
                    "," + std::to_string(w) + "," + std::to_string(h));
  return Part{x, y, w, h};
}

sys::Result<formats::Picture> cropWithin(const formats::Picture& p, int x, int y, int width, int height,
                                         std::vector<std::string>& notes) {
  const sys::Result<Part> part = partWithin(p.width, p.height, x, y, width, height, notes);
  if (!part) return part.failure();
  return formats::cropped(p, part->x, part->y, part->width, part->height);
}

sys::Status resize(formats::Picture& page, const DocOptions& doc, int pageWidth, int pageHeight,
                   std::vector<std::string>& notes) {
  if (doc.scale) {
    sys::Result<formats::Picture> s = formats::scaled(page, *doc.scale);
    if (!s) return s.failure();
    page = std::move(s.value());
  }
  if (doc.fit && (page.width > pageWidth || page.height > pageHeight)) {
    const double factor = formats::fitFactor(page.width, page.height, pageWidth, pageHeight);
    const int before = page.width, beforeHigh = page.height;
    sys::Result<formats::Picture> s = formats::scaled(page, factor);
    if (!s) return s.failure();
    // Rounding must not take it past the page.
    if (s->width > pageWidth || s->height > pageHeight) {
      sys::Result<formats::Picture> part = formats::cropped(*s, 0, 0, std::min(s->width, pageWidth),
                                                            std::min(s->height, pageHeight));
      if (!part) return part.failure();
      s = std::move(part);
    }
    page = std::move(s.value());
    notes.push_back("fitted to the page: " + dims(before, beforeHigh) + " pixels scaled to " +
                    dims(page.width, page.height));
  }
  return {};
}

const char* const docUsageText =
    "  --fit                  scale a picture larger than the page down to fit it\n"
    "  --scale PERCENT        scale the picture (1 to 1000 %)\n"
    "  --deskew               find the page's skew (up to 10 degrees) and turn it straight\n"
    "  --despeckle N          remove black specks of at most N pixels\n"
    "  --despeckle-white N    fill white holes of at most N pixels\n"
    "  --border               remove black margins that touch the picture's edge\n";

std::optional<DocOption> docOptionNamed(const std::string& name) {
  if (name == "--fit" || name == "--deskew" || name == "--border") return DocOption{false};
  if (name == "--scale" || name == "--despeckle" || name == "--despeckle-white") return DocOption{true};
  return std::nullopt;
}

std::string parseDocOption(const std::string& name, const std::string& value, DocOptions& doc) {
  if (name == "--fit") {
    doc.fit = true;
  } else if (name == "--deskew") {
    doc.deskew = true;
  } else if (name == "--border") {
    doc.border = true;
  } else {
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(value.c_str(), &end);
    const bool number = !value.empty() && value[0] != ' ' && value[0] != '+' && errno == 0 && *end == '\0';
    if (name == "--scale") {
      if (!number || !(v >= 1 && v <= 1000)) return "'" + value + "' is not a scale from 1 to 1000 (percent)";
      doc.scale = v / 100.0;
    } else {
      if (!number || v != std::floor(v) || v < 1 || v > 1e8)
        return "'" + value + "' is not a speck size from 1 to 100000000 pixels";
      (name == "--despeckle" ? doc.despeckle : doc.despeckleWhite) = static_cast<int>(v);
    }
  }
  return {};
}

}  // namespace convert
