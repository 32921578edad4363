#pragma once
#include <cstdint>

#include "display/raster.h"

namespace pc {
class DosStream;
}

namespace tess {

struct Editor;

// Font numbers with built-in glyphs; every other number draws from the font store.
enum : int16_t {
  font6x8 = 3,
  font8x8 = 4,  // the interface font, replaced at start-up by "zol8x8.fnt"
  font8x11 = 8,
  fontTitle = 11,  // "zol16x16.fnt"
};

// Loads the interface font "zol8x8.fnt": 0 on success, 1 (after a beep) when the
// file cannot be opened.
int16_t loadInterfaceFont(Editor& ed);

// Reads a font file into the font store for font number `font` and closes the
// stream; for a built-in font it does nothing and leaves the stream open. Returns 0,
// or -1 when the file's cell or glyph size cannot be drawn (the store keeps the
// previous font and the caller keeps its previous font number).
int16_t loadFontFile(Editor& ed, int16_t font, pc::DosStream& stream);

// How drawText puts each glyph byte on the screen.
enum class TextMode : uint8_t {
  exclusiveOr,  // glyph pixels inverted, or black in black ink; drawn twice it is gone
  opaque,       // the whole cell: white glyph on black, or black on white in black ink
  paint,        // glyph pixels in the ink, the other pixels left alone
};

// Draws text (ending at a zero byte) with the top-left corner of its first cell at
// (x, y). The interface's own text is white ink (white on black when opaque).
void drawText(Editor& ed, int16_t x, int16_t y, const char* text, int16_t font, TextMode mode, Ink ink);

// The cell of a font number: the built-in cell or the font store's.
struct FontCell {
  int16_t width = 0;
  int16_t height = 0;
};
FontCell fontCell(const Editor& ed, int16_t font);

}  // namespace tess
