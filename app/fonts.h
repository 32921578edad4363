#pragma once
#include <cstdint>

namespace tess {

struct Editor;

// Loads the interface font "zol8x8.fnt": 0 on success, 1 (after a beep) when the
// file cannot be opened.
int16_t loadInterfaceFont(Editor& ed);
void drawText(Editor& ed, int16_t x, int16_t y, const char* text, int16_t font, uint8_t inkFlag,
              uint8_t opaqueFlag);

}  // namespace tess
