#include "host/scan/scan_sample.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "pc/machine.h"
#include "pc/rom_font.h"

namespace host {

namespace {

constexpr int pageWidth = 1264;
constexpr int pageHeight = 1400;
constexpr int margin = 48;
constexpr uint8_t ink = 0;

using Glyphs = std::array<uint8_t, 8 * pc::romFont::characters>;

// The machine's ROM character table, read from a machine of its own.
Glyphs romGlyphs() {
  pc::MachineConfig config;
  config.scannerInstalled = false;
  pc::Machine rom(config);
  Glyphs glyphs{};
  rom.memory().readBlock(pc::Memory::linear(pc::romFont::segment, pc::romFont::offset), glyphs.data(),
                         glyphs.size());
  return glyphs;
}

class Canvas {
 public:
  explicit Canvas(GreyImage& image) : image_(image) { unclip(); }

  void dot(int x, int y) {
    if (x >= clipLeft && y >= clipTop && x <= clipRight && y <= clipBottom && x >= 0 && y >= 0 &&
        x < image_.width && y < image_.height)
      image_.row(y)[x] = ink;
  }
  void clip(int left, int top, int right, int bottom) {
    clipLeft = left;
    clipTop = top;
    clipRight = right;
    clipBottom = bottom;
  }
  void unclip() { clip(0, 0, image_.width - 1, image_.height - 1); }
  void box(int x0, int y0, int x1, int y1) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) dot(x, y);
  }
  // A line drawn with a round pen of the given width.
  void line(double x0, double y0, double x1, double y1, double width) {
    const double r = width / 2;
    const int left = static_cast<int>(std::floor(std::min(x0, x1) - r));
    const int right = static_cast<int>(std::ceil(std::max(x0, x1) + r));
    const int top = static_cast<int>(std::floor(std::min(y0, y1) - r));
    const int bottom = static_cast<int>(std::ceil(std::max(y0, y1) + r));
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    const double length2 = dx * dx + dy * dy;
    for (int y = top; y <= bottom; ++y)
      for (int x = left; x <= right; ++x) {
        double t = length2 > 0 ? ((x - x0) * dx + (y - y0) * dy) / length2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        const double ex = x - (x0 + t * dx);
        const double ey = y - (y0 + t * dy);
        if (ex * ex + ey * ey <= r * r) dot(x, y);
      }
  }
  void ring(int cx, int cy, double radius, double width) {
    const int reach = static_cast<int>(radius + width);
    for (int y = cy - reach; y <= cy + reach; ++y)
      for (int x = cx - reach; x <= cx + reach; ++x) {
        const double d = std::hypot(x - cx, y - cy);
        if (std::abs(d - radius) <= width / 2) dot(x, y);
      }
  }
  void disc(int cx, int cy, double radius) {
    const int reach = static_cast<int>(radius);
    for (int y = cy - reach; y <= cy + reach; ++y)
      for (int x = cx - reach; x <= cx + reach; ++x)
        if (std::hypot(x - cx, y - cy) <= radius) dot(x, y);
  }
  // A filled polygon, even-odd rule, sampled at pixel centres.
  void polygon(const std::vector<std::pair<double, double>>& points) {
    double top = points[0].second;
    double bottom = top;
    for (const auto& p : points) {
      top = std::min(top, p.second);
      bottom = std::max(bottom, p.second);
    }
    for (int y = static_cast<int>(top); y <= static_cast<int>(bottom); ++y) {
      const double cy = y + 0.5;
      std::vector<double> crossings;
      for (std::size_t i = 0; i < points.size(); ++i) {
        const auto& a = points[i];
        const auto& b = points[(i + 1) % points.size()];
        if ((a.second <= cy) != (b.second <= cy))
          crossings.push_back(a.first + (cy - a.second) * (b.first - a.first) / (b.second - a.second));
      }
      std::sort(crossings.begin(), crossings.end());
      for (std::size_t i = 0; i + 1 < crossings.size(); i += 2)
        for (int x = static_cast<int>(std::ceil(crossings[i] - 0.5)); x + 0.5 <= crossings[i + 1]; ++x)
          dot(x, y);
    }
  }
  // Text in the ROM characters, each dot a scale x scale square.
  void text(const Glyphs& glyphs, int x, int y, int scale, std::string_view s) {
    for (char c : s) {
      const unsigned code = static_cast<unsigned char>(c) & 0x7F;
      for (int row = 0; row < 8; ++row) {
        const uint8_t bits = glyphs[code * 8 + static_cast<unsigned>(row)];
        for (int col = 0; col < 8; ++col)
          if (bits & (0x80 >> col))
            box(x + col * scale, y + row * scale, x + (col + 1) * scale - 1, y + (row + 1) * scale - 1);
      }
      x += 8 * scale;
    }
  }
  // Words filled into lines of `columns` characters; returns the row below the text.
  int paragraph(const Glyphs& glyphs, int x, int y, int scale, int leading, std::string_view words) {
    const std::size_t columns = static_cast<std::size_t>((pageWidth - x - margin) / (8 * scale));
    std::string line;
    std::size_t at = 0;
    while (at < words.size()) {
      std::size_t end = words.find(' ', at);
      if (end == std::string_view::npos) end = words.size();
      const std::string_view word = words.substr(at, end - at);
      if (!line.empty() && line.size() + 1 + word.size() > columns) {
        text(glyphs, x, y, scale, line);
        y += leading;
        line.clear();
      }
      if (!line.empty()) line += ' ';
      line += word;
      at = end + 1;
    }
    if (!line.empty()) {
      text(glyphs, x, y, scale, line);
      y += leading;
    }
    return y;
  }

 private:
  GreyImage& image_;
  int clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;
};

void drawFigures(Canvas& c, int top) {
  // A ring round a disc.
  c.ring(180, top + 140, 120, 8);
  c.disc(180, top + 140, 48);
  // A frame with diagonal hatching.
  const int hx0 = 350, hy0 = top + 20, hx1 = 640, hy1 = top + 260;
  c.clip(hx0, hy0, hx1, hy1);
  for (int d = -(hy1 - hy0); d < hx1 - hx0; d += 22) {
    const double x0 = hx0 + std::max(d, 0);
    const double y0 = hy0 + std::max(-d, 0);
    const double run = std::min<double>(hx1 - x0, hy1 - y0);
    c.line(x0, y0, x0 + run, y0 + run, 4);
  }
  c.unclip();
  c.box(hx0, hy0, hx1, hy0 + 5);
  c.box(hx0, hy1 - 5, hx1, hy1);
  c.box(hx0, hy0, hx0 + 5, hy1);
  c.box(hx1 - 5, hy0, hx1, hy1);
  // A board of eight by eight squares.
  const int bx = 700, by = top + 20, square = 30;
  for (int row = 0; row < 8; ++row)
    for (int col = 0; col < 8; ++col)
      if ((row + col) % 2)
        c.box(bx + col * square, by + row * square, bx + (col + 1) * square - 1, by + (row + 1) * square - 1);
  c.box(bx - 4, by - 4, bx + 8 * square + 3, by - 1);
  c.box(bx - 4, by + 8 * square, bx + 8 * square + 3, by + 8 * square + 3);
  c.box(bx - 4, by, bx - 1, by + 8 * square);
  c.box(bx + 8 * square, by, bx + 8 * square + 3, by + 8 * square);
  // A five-pointed star drawn in one stroke.
  const double sx = 1090, sy = top + 140, sr = 115;
  for (int k = 0; k < 5; ++k) {
    const double a0 = -std::numbers::pi / 2 + k * 4 * std::numbers::pi / 5;
    const double a1 = a0 + 4 * std::numbers::pi / 5;
    c.line(sx + sr * std::cos(a0), sy + sr * std::sin(a0), sx + sr * std::cos(a1), sy + sr * std::sin(a1), 5);
  }
}

void drawSecondFigures(Canvas& c, int top) {
  // A house: walls, a roof and two windows.
  c.polygon({{60, top + 110.0}, {180, top + 10.0}, {300, top + 110.0}});
  c.box(80, top + 110, 280, top + 116);
  c.box(80, top + 110, 86, top + 250);
  c.box(274, top + 110, 280, top + 250);
  c.box(80, top + 244, 280, top + 250);
  c.box(110, top + 140, 160, top + 190);
  c.box(200, top + 140, 250, top + 244);
  // A wave.
  double px = 340, py = top + 130;
  for (int x = 341; x <= 700; ++x) {
    const double y =
        top + 130 - 90 * std::sin((x - 340) * 2 * std::numbers::pi / 180) * std::exp(-(x - 340) / 400.0);
    c.line(px, py, x, y, 5);
    px = x;
    py = y;
  }
  // A band of dots from light to dark, ordered by a 4 x 4 matrix.
  constexpr int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  const int rx0 = 740, rx1 = 1216, ry0 = top + 20, ry1 = top + 110;
  for (int y = ry0; y <= ry1; ++y)
    for (int x = rx0; x <= rx1; ++x) {
      const int level = (x - rx0) * 17 / (rx1 - rx0 + 1);
      if (bayer[(y / 3) % 4][(x / 3) % 4] < level) c.dot(x, y);
    }
  // Squares inside each other.
  for (int k = 0; k < 5; ++k) {
    const int x0 = 760 + k * 22, y0 = top + 140 + k * 12, x1 = 1200 - k * 22, y1 = top + 250 - k * 12;
    c.box(x0, y0, x1, y0 + 3);
    c.box(x0, y1 - 3, x1, y1);
    c.box(x0, y0, x0 + 3, y1);
    c.box(x1 - 3, y0, x1, y1);
  }
}

// Ticks every tenth of an inch, longer every half inch, numbered every inch.
void drawRuler(Canvas& c, const Glyphs& glyphs, int top) {
  const int left = margin;
  const int right = left + 1140;
  c.box(left, top + 40, right, top + 43);
  for (int x = left, k = 0; x <= right; x += 30, ++k) {
    const int length = k % 10 == 0 ? 30 : k % 5 == 0 ? 20 : 10;
    c.box(x, top + 40 - length, x + 2, top + 39);
    if (k % 10 == 0) c.text(glyphs, x + 6, top + 2, 2, std::to_string(k / 10));
  }
}

}  // namespace

GreyImage makeSampleDocument() {
  GreyImage page;
  page.width = pageWidth;
  page.height = pageHeight;
  page.dpiX = page.dpiY = 300;
  page.pixels.assign(static_cast<std::size_t>(pageWidth) * pageHeight, 255);
  const Glyphs glyphs = romGlyphs();
  Canvas c(page);

  const std::string_view title = "TESSARON SAMPLE PAGE";
  c.text(glyphs, (pageWidth - static_cast<int>(title.size()) * 40) / 2, 40, 5, title);
  c.box(margin, 100, pageWidth - margin, 104);
  int y =
      c.paragraph(glyphs, margin, 130, 3, 32,
                  "This page is drawn by the host so that the scanner can be tried at once. It holds text in "
                  "three sizes, a few drawings and a band of dots from light to dark.");
  drawFigures(c, y + 10);
  c.text(glyphs, margin, y + 290, 2, "Fig. 1  A ring, hatching, a board and a star.");
  y = c.paragraph(glyphs, margin, y + 330, 3, 32,
                  "Press the button on the scanner and move it slowly down the page. The newest lines scroll "
                  "through the window; a click or a key ends the scan.");
  drawSecondFigures(c, y + 10);
  c.text(glyphs, margin, y + 280, 2, "Fig. 2  A house, a wave, dots and squares.");
  y = c.paragraph(glyphs, margin, y + 320, 3, 32,
                  "Other paper: give the host a PNG, PBM, PGM, PPM or TIFF picture, or a SANE device.");
  y = c.paragraph(
      glyphs, margin, y + 12, 2, 24,
      "The head reads 1264 dots across at 300 dpi, 840 at 200 dpi and 424 at 100 dpi. The ruler below "
      "is marked in tenths of an inch at 300 dpi, so that a scan at another resolution shows its scale.");
  drawRuler(c, glyphs, y + 20);
  c.text(glyphs, (pageWidth - 26 * 16) / 2, pageHeight - 50, 2, "- end of the sample page -");
  return page;
}

}  // namespace host
