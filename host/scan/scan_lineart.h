#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "formats/picture.h"

namespace host {

// A picture in grey, 0 black to 255 white, with its resolution when it carries one
// (0: unknown, the picture is taken at the scanner's own resolution).
struct GreyImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // rows top first
  double dpiX = 0;
  double dpiY = 0;

  uint8_t* row(int y) {
    return pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
  }
  const uint8_t* row(int y) const {
    return pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
  }
};

// The scanner the picture goes under: its resolution and the pixels across its head.
struct ScanHead {
  int dpi = 300;
  int pixels = 1264;
};

// The first `columns` columns of a picture in grey (line art white 255, ink 0).
GreyImage greyImageOf(const formats::Picture& picture, int columns);

// How many columns of a picture at dpiX reach the head; a reader keeps no more.
int columnsUnderHead(const ScanHead& head, double dpiX, int width);

// Box-filters the picture to the scanner's resolution (no change when it carries
// none), cutting it at the head's width.
GreyImage resampleToHead(const GreyImage& picture, const ScanHead& head);

// Otsu's threshold: the grey that best splits the histogram into two classes; a
// pixel below it is ink. A picture of one grey gives 128.
int otsuThreshold(const GreyImage& picture);

// The lines the head reads: 1 bit a pixel, most significant first, 1 = ink (grey
// below the threshold), the head's full width with paper past the picture's right
// edge. No threshold: Otsu's.
std::vector<std::vector<uint8_t>> lineartLines(const GreyImage& picture, const ScanHead& head,
                                               std::optional<int> threshold);

}  // namespace host
