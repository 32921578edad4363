#include "formats/lineart.h"

#include <algorithm>
#include <array>
#include <vector>

namespace formats {

int otsuThreshold(std::span<const uint8_t> greys) {
  // Counted in integers; the class statistics below are exact in doubles up to 2^53.
  std::array<uint64_t, 256> histogram{};
  for (uint8_t v : greys) ++histogram[v];
  const double total = static_cast<double>(greys.size());
  uint64_t sumAllCount = 0;
  for (int v = 0; v < 256; ++v) sumAllCount += static_cast<uint64_t>(v) * histogram[static_cast<std::size_t>(v)];
  const double sumAll = static_cast<double>(sumAllCount);
  uint64_t belowCount = 0;
  uint64_t sumBelowCount = 0;
  double best = 0;
  int bestT = -1;
  for (int t = 0; t < 255; ++t) {
    belowCount += histogram[static_cast<std::size_t>(t)];
    sumBelowCount += static_cast<uint64_t>(t) * histogram[static_cast<std::size_t>(t)];
    const double below = static_cast<double>(belowCount);
    const double sumBelow = static_cast<double>(sumBelowCount);
    const double above = total - below;
    if (below == 0 || above == 0) continue;
    const double meanBelow = sumBelow / below;
    const double meanAbove = (sumAll - sumBelow) / above;
    const double between = below * above * (meanBelow - meanAbove) * (meanBelow - meanAbove);
    if (between > best) {
      best = between;
      bestT = t;
    }
  }
  // Greys up to bestT form the dark class.
  return bestT < 0 ? 128 : bestT + 1;
}

namespace {

void thresholdRows(Picture& p, int cut) {
  for (int y = 0; y < p.height; ++y) {
    const uint8_t* in = p.greyRow(y);
    uint8_t* out = p.row(y);
    for (int x = 0; x < p.width; ++x)
      if (in[x] < cut) out[x / 8] &= static_cast<uint8_t>(~(0x80u >> (x % 8)));
  }
}

// Floyd-Steinberg, left to right on every row: 7/16 right, 3/16, 5/16 and 1/16 below.
void ditherRows(Picture& p, int cut) {
  const std::size_t w = static_cast<std::size_t>(p.width);
  std::vector<int> current(w + 2, 0);
  std::vector<int> next(w + 2, 0);
  for (int y = 0; y < p.height; ++y) {
    const uint8_t* in = p.greyRow(y);
    uint8_t* out = p.row(y);
    std::fill(next.begin(), next.end(), 0);
    for (std::size_t x = 0; x < w; ++x) {
      const int value = in[x] + current[x + 1] / 16;
      const bool ink = value < cut;
      if (ink) out[x / 8] &= static_cast<uint8_t>(~(0x80u >> (x % 8)));
      const int error = value - (ink ? 0 : 255);
      current[x + 2] += error * 7;
      next[x] += error * 3;
      next[x + 1] += error * 5;
      next[x + 2] += error;
    }
    std::swap(current, next);
  }
}

}  // namespace

void makeLineArt(Picture& p, std::optional<int> threshold, Halftone halftone) {
  if (!p.isGrey()) return;
  const int cut = threshold ? std::clamp(*threshold, 0, 256) : otsuThreshold(p.grey);
  p.bits.assign(p.stride() * static_cast<std::size_t>(p.height), 0xFF);
  if (halftone == Halftone::dither)
    ditherRows(p, cut);
  else
    thresholdRows(p, cut);
  std::vector<uint8_t>().swap(p.grey);
}

}  // namespace formats
