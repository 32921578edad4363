#pragma once
#include <cstdint>

namespace tess {

struct Editor;

// The Line tool, a polyline: the first left release sets the start point, then a
// rubber line follows the cursor and every left release paints the segment with a
// brush of lineWidth and starts the next one there; a right release drops the
// segment being placed and ends. anchorX, anchorY: the segment's start; feedbackX,
// feedbackY: the end of the rubber line on the screen (feedbackX -1: none shown).
void lineTrack(Editor& ed);
// Takes the rubber line off the screen when the cursor leaves the drawing area.
void lineLeave(Editor& ed, int16_t anchorX, int16_t anchorY, int16_t feedbackX, int16_t feedbackY, int16_t,
               int16_t);

}  // namespace tess
