#include "doc_tools.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace convert {

namespace {

std::string dims(int w, int h) { return std::to_string(w) + " x " + std::to_string(h); }

// How much of source pixel i lies in [from, to), for the pixels that do.
template <class F>
void overlaps(double from, double to, int limit, F&& each) {
  const int first = std::max(0, static_cast<int>(std::floor(from)));
  const int last = std::min(limit - 1, static_cast<int>(std::ceil(to)) - 1);
  for (int i = first; i <= last; ++i) {
    const double part = std::min<double>(to, i + 1) - std::max<double>(from, i);
    if (part > 0) each(i, part);
  }
}

}  // namespace

sys::Result<formats::Picture> cropWithin(const formats::Picture& p, int x, int y, int width, int height,
                                         std::vector<std::string>& notes) {
  const long right = std::min<long>(static_cast<long>(x) + width, p.width);
  const long bottom = std::min<long>(static_cast<long>(y) + height, p.height);
  if (x >= p.width || y >= p.height)
    return sys::fail("the part " + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(width) + "," +
                     std::to_string(height) + " lies outside the picture (" + dims(p.width, p.height) + ")");
  const int w = static_cast<int>(right - x), h = static_cast<int>(bottom - y);
  if (w != width || h != height)
    notes.push_back("the part " + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(width) + "," +
                    std::to_string(height) + " reaches past the picture's edge (" + dims(p.width, p.height) +
                    "): taking " + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(w) + "," +
                    std::to_string(h));
  return formats::cropped(p, x, y, w, h);
}

sys::Result<formats::Picture> scaled(const formats::Picture& p, double factor) {
  const double wide = std::floor(p.width * factor + 0.5), high = std::floor(p.height * factor + 0.5);
  const long w = std::max(1L, static_cast<long>(wide)), h = std::max(1L, static_cast<long>(high));
  if (const sys::Status size = formats::checkSize(w, h); !size) return size.failure();
  const bool grey = p.isGrey();
  sys::Result<formats::Picture> made =
      grey ? formats::blankGrey(static_cast<int>(w), static_cast<int>(h))
           : formats::blankLineArt(static_cast<int>(w), static_cast<int>(h));
  if (!made) return made;
  formats::Picture& out = *made;
  out.dpiX = p.dpiX * (static_cast<double>(w) / p.width);
  out.dpiY = p.dpiY * (static_cast<double>(h) / p.height);
  out.pageTag = p.pageTag;
  const double stepX = static_cast<double>(p.width) / w, stepY = static_cast<double>(p.height) / h;
  // Darkness (255 - grey, or ink 0/1) averaged first along the row, then down the
  // columns: a box filter over each new pixel's area, one source row at a time.
  std::vector<float> across(static_cast<std::size_t>(w));
  std::vector<float> sums(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0.0f);
  // The source pixels each output column takes, worked out once.
  struct Weight {
    int from;
    std::vector<float> parts;
  };
  std::vector<Weight> columns(static_cast<std::size_t>(w));
  for (long dx = 0; dx < w; ++dx) {
    Weight& c = columns[static_cast<std::size_t>(dx)];
    c.from = -1;
    overlaps(dx * stepX, (dx + 1) * stepX, p.width, [&](int i, double part) {
      if (c.from < 0) c.from = i;
      c.parts.push_back(static_cast<float>(part / stepX));
    });
    if (c.from < 0) c.from = 0;
  }
  std::vector<float> source(static_cast<std::size_t>(p.width));
  for (int sy = 0; sy < p.height; ++sy) {
    if (grey) {
      const uint8_t* row = p.greyRow(sy);
      for (int x = 0; x < p.width; ++x) source[static_cast<std::size_t>(x)] = 255.0f - row[x];
    } else {
      for (int x = 0; x < p.width; ++x) source[static_cast<std::size_t>(x)] = p.white(x, sy) ? 0.0f : 1.0f;
    }
    for (long dx = 0; dx < w; ++dx) {
      const Weight& c = columns[static_cast<std::size_t>(dx)];
      float sum = 0;
      for (std::size_t k = 0; k < c.parts.size(); ++k) sum += c.parts[k] * source[c.from + k];
      across[static_cast<std::size_t>(dx)] = sum;
    }
    // The output rows this source row falls in, and how much of each.
    const long firstRow = static_cast<long>(std::floor(sy / stepY));
    for (long dy = std::max(0L, firstRow - 1); dy < h && dy * stepY < sy + 1; ++dy) {
      const double part = std::min<double>((dy + 1) * stepY, sy + 1) - std::max<double>(dy * stepY, sy);
      if (part <= 0) continue;
      const float weight = static_cast<float>(part / stepY);
      float* into = sums.data() + static_cast<std::size_t>(dy) * static_cast<std::size_t>(w);
      for (long dx = 0; dx < w; ++dx) into[dx] += weight * across[static_cast<std::size_t>(dx)];
    }
  }
  for (long dy = 0; dy < h; ++dy) {
    const float* from = sums.data() + static_cast<std::size_t>(dy) * static_cast<std::size_t>(w);
    if (grey) {
      uint8_t* row = out.greyRow(static_cast<int>(dy));
      for (long dx = 0; dx < w; ++dx)
        row[dx] = static_cast<uint8_t>(255 - std::clamp(static_cast<int>(std::lround(from[dx])), 0, 255));
    } else {
      uint8_t* row = out.row(static_cast<int>(dy));
      for (long dx = 0; dx < w; ++dx)
        if (from[dx] >= 0.5f - 1e-4f) row[dx / 8] &= static_cast<uint8_t>(~(0x80 >> (dx % 8)));
    }
  }
  return made;
}

sys::Status resize(formats::Picture& page, const DocOptions& doc, int pageWidth, int pageHeight,
                   std::vector<std::string>& notes) {
  if (doc.scale) {
    sys::Result<formats::Picture> s = scaled(page, *doc.scale);
    if (!s) return s.failure();
    page = std::move(s.value());
  }
  if (doc.fit && (page.width > pageWidth || page.height > pageHeight)) {
    const double factor = std::min(static_cast<double>(pageWidth) / page.width,
                                   static_cast<double>(pageHeight) / page.height);
    const int before = page.width, beforeHigh = page.height;
    sys::Result<formats::Picture> s = scaled(page, factor);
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
