#pragma once
#include <cstdint>
#include <span>

namespace tess {

struct Editor;

// Nearest-neighbour scaling by error accumulation, one rule for both axes: for each of
// the `to` destination positions the source position (0 to from - 1) it takes.
// Shrinking skips source positions evenly (32 to 16 takes 0, 2, 4, ...); enlarging
// repeats them (32 to 64 takes 0, 1, 1, 2, 2, ..., 31, 31, 31). out holds `to` values.
void scalePositions(int16_t from, int16_t to, std::span<int16_t> out);

// One row: the sw pixels of screen row sy from column sx, scaled into the dw pixels
// of row dy from column dx. The source row is read whole before the destination is
// written; destination pixels outside columns dx to dx + dw - 1 keep their values.
void scaleRow(Editor& ed, int16_t sy, int16_t dy, int16_t sx, int16_t sw, int16_t dx, int16_t dw);

// Scales the sw x sh pixels at (sx, sy) into the dw x dh pixels at (dx, dy), in place
// on the screen: the result is that of scaling from the source as it was before the
// call, however the rectangles overlap. An empty or off-screen rectangle does nothing.
void scaleRegion(Editor& ed, int16_t sx, int16_t sy, int16_t sw, int16_t sh, int16_t dx, int16_t dy,
                 int16_t dw, int16_t dh);

}  // namespace tess
