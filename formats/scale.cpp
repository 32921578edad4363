#include "formats/scale.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace formats {

namespace {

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

sys::Result<Picture> scaled(const Picture& p, double factor) {
  const double wide = std::floor(p.width * factor + 0.5), high = std::floor(p.height * factor + 0.5);
  const long w = std::max(1L, static_cast<long>(wide)), h = std::max(1L, static_cast<long>(high));
  if (const sys::Status size = checkSize(w, h); !size) return size.failure();
  const bool grey = p.isGrey();
  sys::Result<Picture> made =
      grey ? blankGrey(static_cast<int>(w), static_cast<int>(h))
           : blankLineArt(static_cast<int>(w), static_cast<int>(h));
  if (!made) return made;
  Picture& out = *made;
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

double fitFactor(int width, int height, int pageWidth, int pageHeight) {
  if (width <= pageWidth && height <= pageHeight) return 1;
  return std::min(static_cast<double>(pageWidth) / width, static_cast<double>(pageHeight) / height);
}

}  // namespace formats
