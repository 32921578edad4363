#include "host/scan/scan_lineart.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "formats/lineart.h"

namespace host {

namespace {

// For each output pixel, the source pixels it covers and their shares.
struct Tap {
  int first;
  std::vector<float> weights;
};

std::vector<Tap> boxTaps(int inSize, int outSize, double ratio) {
  std::vector<Tap> taps(static_cast<std::size_t>(outSize));
  for (int j = 0; j < outSize; ++j) {
    const double from = j * ratio;
    const double to = std::max(from + 1e-9, (j + 1) * ratio);
    const int first = std::clamp(static_cast<int>(std::floor(from)), 0, inSize - 1);
    const int last = std::clamp(static_cast<int>(std::ceil(to)) - 1, first, inSize - 1);
    Tap& tap = taps[static_cast<std::size_t>(j)];
    tap.first = first;
    double total = 0;
    for (int i = first; i <= last; ++i) {
      const double share = std::max(0.0, std::min<double>(to, i + 1) - std::max<double>(from, i));
      tap.weights.push_back(static_cast<float>(share));
      total += share;
    }
    if (total <= 0) {
      tap.weights.assign(1, 1.0f);
    } else {
      for (float& w : tap.weights) w = static_cast<float>(w / total);
    }
  }
  return taps;
}

// A resolution under half a dot an inch is no measure of the paper (a PNG's 1 pixel a
// metre): the picture is taken as at the head's, as one that does not tell.
bool told(double dpi) { return dpi >= 0.5; }

}  // namespace

GreyImage greyImageOf(const formats::Picture& p, int columns) {
  GreyImage image;
  image.width = columns;
  image.height = p.height;
  image.dpiX = p.dpiX;
  image.dpiY = p.dpiY;
  image.pixels.resize(static_cast<std::size_t>(columns) * static_cast<std::size_t>(p.height));
  for (int y = 0; y < p.height; ++y) {
    uint8_t* out = image.row(y);
    if (p.isGrey()) {
      std::copy_n(p.greyRow(y), columns, out);
      continue;
    }
    for (int x = 0; x < columns; ++x) out[x] = p.white(x, y) ? 255 : 0;
  }
  return image;
}

int columnsUnderHead(const ScanHead& head, double dpiX, int width) {
  const double columns = told(dpiX) ? std::ceil(head.pixels * dpiX / head.dpi) + 1 : head.pixels;
  return static_cast<int>(std::min<double>(width, columns));
}

GreyImage resampleToHead(const GreyImage& picture, const ScanHead& head) {
  const double ratioX = told(picture.dpiX) ? picture.dpiX / head.dpi : 1.0;
  const double ratioY = told(picture.dpiY) ? picture.dpiY / head.dpi : ratioX;
  GreyImage out;
  out.dpiX = out.dpiY = head.dpi;
  if (picture.width <= 0 || picture.height <= 0) return out;
  out.width = std::min(head.pixels, std::max(1, static_cast<int>(std::lround(picture.width / ratioX))));
  out.height = std::max(1, static_cast<int>(std::lround(picture.height / ratioY)));
  out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
  if (ratioX == 1.0 && ratioY == 1.0) {
    for (int y = 0; y < out.height; ++y) std::copy_n(picture.row(y), out.width, out.row(y));
    return out;
  }
  const std::vector<Tap> across = boxTaps(picture.width, out.width, ratioX);
  const std::vector<Tap> down = boxTaps(picture.height, out.height, ratioY);
  // Rows filtered across, kept while the rows below still need them.
  std::vector<std::vector<float>> filtered(static_cast<std::size_t>(picture.height));
  auto filteredRow = [&](int y) -> const std::vector<float>& {
    std::vector<float>& f = filtered[static_cast<std::size_t>(y)];
    if (f.empty()) {
      f.resize(static_cast<std::size_t>(out.width));
      const uint8_t* in = picture.row(y);
      for (int x = 0; x < out.width; ++x) {
        const Tap& tap = across[static_cast<std::size_t>(x)];
        float sum = 0;
        for (std::size_t k = 0; k < tap.weights.size(); ++k)
          sum += tap.weights[k] * in[tap.first + static_cast<int>(k)];
        f[static_cast<std::size_t>(x)] = sum;
      }
    }
    return f;
  };
  int released = 0;
  for (int y = 0; y < out.height; ++y) {
    const Tap& tap = down[static_cast<std::size_t>(y)];
    for (; released < tap.first; ++released)
      std::vector<float>().swap(filtered[static_cast<std::size_t>(released)]);
    uint8_t* o = out.row(y);
    std::vector<float> sum(static_cast<std::size_t>(out.width), 0.0f);
    for (std::size_t k = 0; k < tap.weights.size(); ++k) {
      const std::vector<float>& f = filteredRow(tap.first + static_cast<int>(k));
      for (int x = 0; x < out.width; ++x)
        sum[static_cast<std::size_t>(x)] += tap.weights[k] * f[static_cast<std::size_t>(x)];
    }
    for (int x = 0; x < out.width; ++x)
      o[x] = static_cast<uint8_t>(std::clamp(std::lround(sum[static_cast<std::size_t>(x)]), 0L, 255L));
  }
  return out;
}

int otsuThreshold(const GreyImage& picture) { return formats::otsuThreshold(picture.pixels); }

std::vector<std::vector<uint8_t>> lineartLines(const GreyImage& picture, const ScanHead& head,
                                               std::optional<int> threshold) {
  const GreyImage scaled = resampleToHead(picture, head);
  const int cut = threshold ? std::clamp(*threshold, 0, 256) : otsuThreshold(scaled);
  const std::size_t lineBytes = static_cast<std::size_t>((head.pixels + 7) / 8);
  std::vector<std::vector<uint8_t>> lines(static_cast<std::size_t>(scaled.height),
                                          std::vector<uint8_t>(lineBytes, 0));
  for (int y = 0; y < scaled.height; ++y) {
    const uint8_t* in = scaled.row(y);
    std::vector<uint8_t>& line = lines[static_cast<std::size_t>(y)];
    for (int x = 0; x < scaled.width; ++x)
      if (in[x] < cut) line[static_cast<std::size_t>(x / 8)] |= static_cast<uint8_t>(0x80u >> (x % 8));
  }
  return lines;
}

}  // namespace host
