#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace tess {

// The built-in BitmapFont tables: 94 glyphs for the characters 33 to 126, one byte
// per row, the leftmost pixel in bit 7. Generated from fonts/glyphs/ at build time.
constexpr std::size_t builtinGlyphCount = 94;
extern const std::array<uint8_t, builtinGlyphCount * 8> Builtin6x8Glyphs;
extern const std::array<uint8_t, builtinGlyphCount * 8> Builtin8x8Glyphs;
extern const std::array<uint8_t, builtinGlyphCount * 11> Builtin8x11Glyphs;

constexpr std::size_t fontStoreSize = 6700;
// Bytes of a font file from offset 6 that a load copies: the 95-byte table, the 95
// glyphs of g bytes and the 6 bytes after them.
constexpr std::size_t fontLoadSize(std::size_t glyphSize) { return 95 * glyphSize + 101; }
// Bytes from offset 6 to the end of the last glyph: what a file must hold at least.
constexpr std::size_t fontGlyphsEnd(std::size_t glyphSize) { return 95 * glyphSize + 95; }

// The one loaded font (the file bytes from offset 6 on, so glyph c starts at
// 95 + (c - 32) * glyphSize) and the interface font's glyphs, which start as the
// built-in 8 x 8 table and are replaced by "zol8x8.fnt".
struct FontStore {
  std::array<uint8_t, fontStoreSize> bytes{};
  uint16_t width = 0;
  uint16_t height = 0;
  uint16_t glyphSize = 0;
  std::array<uint8_t, builtinGlyphCount* 8> interfaceGlyphs = Builtin8x8Glyphs;
};

enum class FontLoad { loaded, refused };

// Whether a font file's cell width w, height h and glyph size g (offsets 3 to 5) can
// be drawn from the store: w and h at least 1, g large enough for h rows of
// ceil(w / 8) bytes, and 95 * g + 101 bytes fitting the store.
bool fontHeaderAcceptable(uint8_t w, uint8_t h, uint8_t g);

// Takes a font file's bytes from its beginning: a refused header, or a file that ends
// before its last glyph, leaves the store as it was; otherwise w, h and g are taken
// and up to fontLoadSize(g) bytes from offset 6 are copied (the few bytes after the
// glyphs may be missing; the store keeps what it had there).
FontLoad storeFont(FontStore& store, std::span<const uint8_t> file);

}  // namespace tess
