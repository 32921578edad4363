#pragma once
#include <cstdint>
#include <vector>

namespace pc {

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
};

}  // namespace pc
