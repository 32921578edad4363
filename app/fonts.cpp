/*
 * Font loading reports success without opening a file, and text drawing leaves the screen
 * unchanged.
 */
#include "app/fonts.h"

#include "app/editor.h"

namespace tess {

int16_t loadInterfaceFont(Editor&) { return 0; }
void drawText(Editor&, int16_t, int16_t, const char*, int16_t, uint8_t, uint8_t) {}

}  // namespace tess
