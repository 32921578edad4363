#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The paper of the virtual printer and the pages printed on it.
namespace host::vprint {

// Positions on paper are kept in units of 1/10800 inch: every horizontal and vertical
// pitch of ESC/P (1/60 to 1/360, 1/216) and of PCL (1/75 to 1/600, 1/720) is a whole
// number of them.
constexpr int64_t unitsPerInch = 10800;

struct Paper {
  std::string name;
  int64_t width = 0;   // units
  int64_t height = 0;  // units
};

// "letter" (8.5 x 11 inch), "a4" (210 x 297 mm), "legal" (8.5 x 14 inch); any case.
std::optional<Paper> paperNamed(const std::string& name);

// A rectangle of dots at one resolution: `height` rows of `width` dots, packed from
// bit 7, a set bit a dot (ink).
struct Dots {
  int64_t x = 0, y = 0;  // top-left corner on the page, units
  int dpiX = 0, dpiY = 0;
  int width = 0, height = 0;
  std::vector<uint8_t> rows;  // height x stride
  int stride() const { return (width + 7) / 8; }
};

// One page as a bitmap at the resolution of the first dots printed on it (dots at
// another resolution are scaled to it). Rows are packed from bit 7 with a set bit
// white, as the PNG and PDF files want them.
struct PageImage {
  int dpiX = 0, dpiY = 0;
  int width = 0, height = 0;
  Paper paper;
  std::vector<uint8_t> rows;
  int stride() const { return (width + 7) / 8; }
  bool blank = true;
};

// The sheet in the printer. Dots that run past the bottom of a page of continuous
// paper are kept for the top of the next one; on cut sheets they are lost.
class Sheet {
 public:
  enum class Feed { continuous, cutSheet };

  Sheet(Paper paper, Feed feed) : paper_(std::move(paper)), feed_(feed) {}

  const Paper& paper() const { return paper_; }
  void setPaper(Paper paper) { paper_ = std::move(paper); }
  void setFeed(Feed feed) { feed_ = feed; }
  bool marked() const { return image_.has_value(); }
  void draw(const Dots& dots);
  // The page as printed, and a fresh sheet. A sheet with nothing on it comes out
  // blank at the resolution of the page before (or defaultDpi).
  PageImage eject(int defaultDpiX, int defaultDpiY);

 private:
  void start(int dpiX, int dpiY);
  Paper paper_;
  Feed feed_;
  std::optional<PageImage> image_;
  std::vector<Dots> carried_;
  int lastDpiX_ = 0, lastDpiY_ = 0;
};

}  // namespace host::vprint
