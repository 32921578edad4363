#pragma once
#include <cstdint>

#include "pc/frame.h"
#include "pc/mouse.h"

namespace host {

constexpr uint32_t argbBlack = 0xFF000000;
constexpr uint32_t argbWhite = 0xFFFFFFFF;

// The monitor's picture as ARGB8888 words: frame.width words a row, pitchWords apart.
void convertFrame(const pc::Frame& frame, uint32_t* out, int pitchWords);

// Draws the mouse cursor over a converted picture the way the driver draws it on the
// real screen: each pixel under the 16 x 16 cell is ANDed with the screen mask and
// then XORed with the cursor mask (leftmost pixel in bit 15). The hot spot lands on
// (x, y); what falls outside the picture is cut.
void drawCursor(const pc::CursorImage& cursor, int x, int y, uint32_t* out, int width, int height,
                int pitchWords);

}  // namespace host
