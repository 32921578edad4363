#pragma once
#include <cstdint>

namespace tess {

struct Editor;

// How the page is shrunk to a target drawn over the overview: keep one in N
// (strong, to half the overview or less) or drop one in N (mild).
enum class Reduction : uint8_t { keepOneInN, dropOneInN };
struct CondenseFactors {
  Reduction reduction = Reduction::dropOneInN;
  int16_t x = 5, y = 5;
};

// The factors for a target of width x height overview pixels on an overview of
// overviewHeight rows (the whole page is 316 x overviewHeight). A drop-one-in-N pair
// whose rows would not fit the ReducedImage's two 64 KB blocks is replaced by the
// pair with the largest kept area, neither factor above the first one's, that fits.
CondenseFactors condenseFactors(int16_t width, int16_t height, int16_t overviewHeight);

// Whether the page thinned by dropping one in xFactor columns and one in yFactor rows
// fits the ReducedImage.
bool thinnedCopyFits(int16_t xFactor, int16_t yFactor);

// The condense size drawn over the overview and the page shrunk into the
// ReducedImage: -1 when done, 0 when nothing was done.
int16_t chooseCondenseSize(Editor& ed);

// The Condense list: combine 0 Condense Copy, 1 Condense Overlap; cursor hidden.
void runCondense(Editor& ed, int16_t combine);

}  // namespace tess
