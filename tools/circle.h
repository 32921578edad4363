#pragma once
#include <cstdint>

#include "display/raster.h"

namespace tess {

struct Editor;

// The midpoint ellipse with centre (cx, cy) and radii a (across) and b (down).
// DrawMode::exclusiveOr inverts one pixel per curve point, the outline feedback: the
// points on the axes and where the two halves of the walk meet come twice and do not
// show, which keeps the removal exact. DrawMode::set paints the curve in drawColour
// with a brush of lineWidth across it. Both clip to the drawing area and hide the
// mouse cursor while they draw.
void drawEllipse(Editor& ed, int16_t cx, int16_t cy, int16_t a, int16_t b, DrawMode mode);

// circleTrack and ellipseLeave are the Circle tool: the outline of
// radii toolBoxWidth x toolBoxHeight follows the cursor (anchorX, anchorY its centre;
// feedbackX, feedbackY the radii for the leaveHandler); a held left button stamps
// the ellipse and starts afresh; the right button held resizes the radii, never below
// 8 across or 2 down.

// The Circle tool pair.
void circleTrack(Editor& ed);
void ellipseLeave(Editor& ed, int16_t anchorX, int16_t anchorY, int16_t feedbackX, int16_t feedbackY, int16_t,
                  int16_t);

}  // namespace tess
