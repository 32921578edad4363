#pragma once
#include <cstdint>

namespace tess {

struct Editor;

enum class PromptPurpose : int16_t { scan = 0, condense = 1 };

// The framed box in the middle of the drawing area that tells how to start and stop
// a scan, or how to size a condense. The scan prompt goes on an area the caller has
// cleared to white; the condense prompt whitens its box first. Frames and text are
// drawn by inverting pixels.
void drawPromptBox(Editor& ed, PromptPurpose purpose);

}  // namespace tess
