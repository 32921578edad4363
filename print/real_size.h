#pragma once
#include <cstdint>

namespace tess {

// The "Real Size" densities print a 100, 200 or 300 DPI image at its own size: the
// band is printed at the next lower ESC * density, and fixed patterns drop columns
// and rows (or print rows twice) to make up the difference.
//   9 pins: densities 5, 9 and 11;  24 pins: densities 3, 6 and 7 (100, 200, 300 DPI).
bool isRealSize(int16_t pins, int16_t density);

// Entries in one cycle of the vertical pattern: bands (9 pins) or groups of three
// bands (24 pins).
constexpr int realSizeCycle9 = 25;
constexpr int realSizeCycle24 = 5;

}  // namespace tess
