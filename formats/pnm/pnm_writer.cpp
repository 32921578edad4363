#include <string>

#include "formats/writers.h"

namespace formats {

sys::Result<std::vector<uint8_t>> encodePbm(const Picture& page) {
  if (page.bits.empty()) return sys::fail("no line art to write");
  const std::string header = "P4\n" + std::to_string(page.width) + " " + std::to_string(page.height) + "\n";
  std::vector<uint8_t> out(header.begin(), header.end());
  out.reserve(header.size() + page.bits.size());
  // PBM ink is a set bit; the bits past the right edge are 0.
  const int spare = static_cast<int>(page.stride() * 8) - page.width;
  const auto lastMask = static_cast<uint8_t>(0xFF << spare);
  for (int y = 0; y < page.height; ++y) {
    const uint8_t* row = page.row(y);
    for (std::size_t i = 0; i < page.stride(); ++i) out.push_back(static_cast<uint8_t>(~row[i]));
    out.back() &= lastMask;
  }
  return out;
}

}  // namespace formats
