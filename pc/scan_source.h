#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace pc {

// The hand scanner's head is about 4.2 inches wide; its switch sets one of three
// resolutions, each with its number of pixels across the head.
struct ScanResolution {
  int dpi;
  int headPixels;
};
inline constexpr ScanResolution scanResolutions[3] = {{300, 1264}, {200, 840}, {100, 424}};

// The switch position whose head width is nearest to a line width.
constexpr ScanResolution scanResolutionForWidth(int widthPixels) {
  ScanResolution best = scanResolutions[0];
  for (const ScanResolution& r : scanResolutions) {
    const int d = r.headPixels > widthPixels ? r.headPixels - widthPixels : widthPixels - r.headPixels;
    const int bestD =
        best.headPixels > widthPixels ? best.headPixels - widthPixels : widthPixels - best.headPixels;
    if (d < bestD) best = r;
  }
  return best;
}

// The document under the hand scanner, given by the host: a picture, a SANE device
// or the built-in sample. Lines come out as the hand moves down the paper.
class ScanSource {
 public:
  virtual ~ScanSource() = default;
  // Width of a line in pixels, at the scanner's resolution.
  virtual int widthPixels() const = 0;
  // The next line, 1 bit per pixel, most significant bit first, 1 = black; false
  // when the document has ended.
  virtual bool nextLine(std::vector<uint8_t>& bits) = 0;
  // Back to the top of the document for the next pass of the hand.
  virtual void rewind() {}
  // The resolution the lines are at (the scanner's switch).
  virtual int dpi() const { return scanResolutionForWidth(widthPixels()).dpi; }
};

// A document held as ready lines (1 = black), for tests and generated pages.
class ScanLines : public ScanSource {
 public:
  ScanLines(int widthPixels, std::vector<std::vector<uint8_t>> lines, int dpi = 0)
      : width_(widthPixels), dpi_(dpi), lines_(std::move(lines)) {}

  int widthPixels() const override { return width_; }
  int dpi() const override { return dpi_ ? dpi_ : ScanSource::dpi(); }
  bool nextLine(std::vector<uint8_t>& bits) override {
    if (next_ >= lines_.size()) return false;
    bits = lines_[next_++];
    return true;
  }
  void rewind() override { next_ = 0; }
  std::size_t lineCount() const { return lines_.size(); }

 private:
  int width_;
  int dpi_;
  std::vector<std::vector<uint8_t>> lines_;
  std::size_t next_ = 0;
};

}  // namespace pc
