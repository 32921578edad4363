#pragma once
#include <cstdint>
#include <span>

namespace tess {

struct Editor;

// The Font list (menu 4) of the text-entry icon: twelve fonts, one chosen, and the
// toggles Underline and Auto Invert. runFontMenu opens it preset with
// fontSelection and applies the selection, also when the list is dismissed; the
// dispatcher then installs the text tool.
enum : uint16_t {
  fontBitsMask = 0x0FFF,
  underlineBit = 0x1000,
  autoInvertBit = 0x2000,
  fontMenuPresetMask = 0x3FFF,
};

// A font of the list: its item bit, the font number drawText takes, and its file, or
// nullptr for the built-in glyphs.
struct TextFont {
  uint16_t bit;
  int16_t number;
  const char* fileName;
};
std::span<const TextFont> textFonts();

// Makes the font of `fontBits` (exactly one item bit) the text tool's: a built-in
// font at once; a file font from the current directory of the start drive (the data
// folder behind it). A file that cannot be opened, or whose cell cannot be drawn,
// reports "Cannot open the font file" and leaves the font in effect as it was. Bits
// of no single font change nothing.
void changeTextFont(Editor& ed, uint16_t fontBits);

// The Font list and the font loading, before the text tool is installed.
void runFontMenu(Editor& ed);

}  // namespace tess
