#include "host/printer/virtual_printer_page.h"

#include <algorithm>
#include <cctype>

namespace host::vprint {
namespace {

int64_t toPixels(int64_t units, int dpi) { return units * dpi / unitsPerInch; }

bool dotAt(const Dots& d, int col, int row) {
  return d.rows[static_cast<std::size_t>(row) * d.stride() + col / 8] & (0x80 >> (col % 8));
}

void ink(PageImage& page, int64_t x, int64_t y) {
  if (x < 0 || y < 0 || x >= page.width || y >= page.height) return;
  page.rows[static_cast<std::size_t>(y) * page.stride() + x / 8] &= static_cast<uint8_t>(~(0x80 >> (x % 8)));
}

// Dots at the page's own resolution on a whole pixel: rows are copied bit for bit.
void drawAligned(PageImage& page, const Dots& d, int64_t px, int64_t py) {
  const int shift = static_cast<int>(((px % 8) + 8) % 8);
  const int64_t firstByte = (px - shift) / 8;
  for (int r = 0; r < d.height; ++r) {
    const int64_t y = py + r;
    if (y < 0 || y >= page.height) continue;
    uint8_t* out = &page.rows[static_cast<std::size_t>(y) * page.stride()];
    const uint8_t* in = &d.rows[static_cast<std::size_t>(r) * d.stride()];
    uint8_t carry = 0;
    for (int i = 0; i <= d.stride(); ++i) {
      const uint8_t b = i < d.stride() ? in[i] : 0;
      const auto bits = static_cast<uint8_t>((b >> shift) | carry);
      carry = static_cast<uint8_t>(shift ? b << (8 - shift) : 0);
      const int64_t at = firstByte + i;
      if (bits && at >= 0 && at < page.stride()) out[at] &= static_cast<uint8_t>(~bits);
    }
    // Bits past the page's last pixel stay white.
    if (page.width % 8) out[page.stride() - 1] |= static_cast<uint8_t>(0xFF >> (page.width % 8));
  }
}

void drawScaled(PageImage& page, const Dots& d) {
  const int64_t stepX = unitsPerInch / d.dpiX, stepY = unitsPerInch / d.dpiY;
  for (int r = 0; r < d.height; ++r) {
    const int64_t y0 = toPixels(d.y + r * stepY, page.dpiY);
    const int64_t y1 = std::max(y0 + 1, toPixels(d.y + (r + 1) * stepY, page.dpiY));
    for (int c = 0; c < d.width; ++c) {
      if (!dotAt(d, c, r)) continue;
      const int64_t x0 = toPixels(d.x + c * stepX, page.dpiX);
      const int64_t x1 = std::max(x0 + 1, toPixels(d.x + (c + 1) * stepX, page.dpiX));
      for (int64_t y = y0; y < y1; ++y)
        for (int64_t x = x0; x < x1; ++x) ink(page, x, y);
    }
  }
}

// The rows of d from `first` on, moved up by `shift` units.
Dots rowsFrom(const Dots& d, int first, int64_t shift) {
  Dots rest = d;
  rest.y = d.y + first * (unitsPerInch / d.dpiY) - shift;
  rest.height = d.height - first;
  rest.rows.assign(d.rows.begin() + static_cast<long>(first) * d.stride(), d.rows.end());
  return rest;
}

}  // namespace

std::optional<Paper> paperNamed(const std::string& name) {
  std::string n;
  for (char c : name) n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (n == "letter") return Paper{"letter", 91800, 118800};
  if (n == "a4") return Paper{"a4", 89291, 126283};  // 210 x 297 mm
  if (n == "legal") return Paper{"legal", 91800, 151200};
  return std::nullopt;
}

void Sheet::start(int dpiX, int dpiY) {
  PageImage page;
  page.dpiX = dpiX;
  page.dpiY = dpiY;
  page.paper = paper_;
  page.width = static_cast<int>(std::max<int64_t>(1, (paper_.width * dpiX + unitsPerInch / 2) / unitsPerInch));
  page.height = static_cast<int>(std::max<int64_t>(1, (paper_.height * dpiY + unitsPerInch / 2) / unitsPerInch));
  page.rows.assign(static_cast<std::size_t>(page.stride()) * page.height, 0xFF);
  image_ = std::move(page);
}

void Sheet::draw(const Dots& d) {
  if (d.width <= 0 || d.height <= 0 || d.dpiX <= 0 || d.dpiY <= 0) return;
  if (!image_) start(d.dpiX, d.dpiY);
  PageImage& page = *image_;
  page.blank = false;
  const int64_t stepY = unitsPerInch / d.dpiY;
  if (feed_ == Feed::continuous && d.y + d.height * stepY > paper_.height) {
    // The rows below the perforation are printed on the next page.
    const int first = static_cast<int>(std::max<int64_t>(0, (paper_.height - d.y + stepY - 1) / stepY));
    if (first < d.height) carried_.push_back(rowsFrom(d, first, paper_.height));
  }
  const bool aligned = d.dpiX == page.dpiX && d.dpiY == page.dpiY && (d.x * d.dpiX) % unitsPerInch == 0 &&
                       (d.y * d.dpiY) % unitsPerInch == 0;
  if (aligned)
    drawAligned(page, d, toPixels(d.x, d.dpiX), toPixels(d.y, d.dpiY));
  else
    drawScaled(page, d);
}

PageImage Sheet::eject(int defaultDpiX, int defaultDpiY) {
  if (!image_) start(lastDpiX_ ? lastDpiX_ : defaultDpiX, lastDpiY_ ? lastDpiY_ : defaultDpiY);
  PageImage page = std::move(*image_);
  image_.reset();
  lastDpiX_ = page.dpiX;
  lastDpiY_ = page.dpiY;
  std::vector<Dots> carried = std::move(carried_);
  carried_.clear();
  for (const Dots& d : carried) draw(d);
  return page;
}

}  // namespace host::vprint
