#pragma once
#include <cstdint>

#include "display/raster.h"

namespace tess {

struct Editor;

// Bresenham lines drawn with a brush of `width` pixels (1 to 7): brushLineH paints
// each point as a horizontal run centred on it, brushLineV as a vertical run.
// DrawMode::set paints in drawColour; DrawMode::exclusiveOr inverts one pixel per
// point (the rubber lines, width 1, for which both touch the same pixels). Equal end
// points draw nothing; runs that start outside the drawing area are skipped.
void brushLineH(Editor& ed, int16_t x1, int16_t y1, int16_t x2, int16_t y2, DrawMode mode, int16_t width);
void brushLineV(Editor& ed, int16_t x1, int16_t y1, int16_t x2, int16_t y2, DrawMode mode, int16_t width);

// The brush across the line: brushLineV when the line is flatter than 45 degrees,
// else brushLineH.
void brushLine(Editor& ed, int16_t x1, int16_t y1, int16_t x2, int16_t y2, DrawMode mode, int16_t width);

}  // namespace tess
