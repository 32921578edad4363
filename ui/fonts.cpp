#include "ui/fonts.h"

#include <vector>

#include "display/raster.h"
#include "pc/dos_stream.h"
#include "ui/editor.h"
#include "ui/font_store.h"
#include "ui/status_line.h"

namespace tess {
namespace {

struct Glyph {
  const uint8_t* bytes = nullptr;  // nullptr: an empty glyph
  int16_t width = 0;
  int16_t height = 0;
};

Glyph glyphOf(const Editor& ed, int16_t font, uint8_t c) {
  const FontStore& store = ed.app.fonts;
  // Built-in glyphs take one byte a row, so h is also the glyph's size in bytes: 'A' (65) in the 8
  // x 11 table starts at (65 - 33) * 11 = 352.
  auto builtin = [c](const uint8_t* table, int16_t w, int16_t h) {
    // No glyph for the space (and none outside 33 to 126): an empty cell.
    if (c < 33 || c > 126) return Glyph{nullptr, w, h};
    return Glyph{table + (c - 33) * h, w, h};
  };
  switch (font) {
    case font6x8:
      return builtin(Builtin6x8Glyphs.data(), 6, 8);
    case font8x8:
      return builtin(store.interfaceGlyphs.data(), 8, 8);
    case font8x11:
      return builtin(Builtin8x11Glyphs.data(), 8, 11);
    default:
      break;
  }
  Glyph g{nullptr, static_cast<int16_t>(store.width), static_cast<int16_t>(store.height)};
  // For c below 32 the unsigned subtraction wraps, so start means nothing until the range test
  // below has passed. With 32-byte glyphs 'A' starts at 95 + 33 * 32 = 1151.
  const std::size_t start = 95 + std::size_t{c - 32u} * store.glyphSize;
  const std::size_t size = std::size_t{store.height} * ((store.width + 7u) / 8);
  if (c >= 32 && c <= 126 && start + size <= fontStoreSize) g.bytes = store.bytes.data() + start;
  return g;
}

}  // namespace

FontCell fontCell(const Editor& ed, int16_t font) {
  const Glyph g = glyphOf(ed, font, ' ');
  return {g.width, g.height};
}

void drawText(Editor& ed, int16_t x, int16_t y, const char* text, int16_t font, TextMode mode, Ink ink) {
  const bool black = ink == Ink::black;
  for (const char* p = text; *p != '\0'; ++p) {
    const Glyph g = glyphOf(ed, font, static_cast<uint8_t>(*p));
    const uint8_t* next = g.bytes;
    for (int16_t row = 0; row < g.height; ++row) {
      const auto py = static_cast<int16_t>(y + row);
      for (int16_t offset = 0; offset < g.width; offset = static_cast<int16_t>(offset + 8)) {
        const auto px = static_cast<int16_t>(x + offset);
        const auto n = static_cast<int16_t>(g.width - offset < 8 ? g.width - offset : 8);
        const uint8_t b = next ? *next++ : 0;
        switch (mode) {
          case TextMode::paint:
            if (black)
              blitClearWhereSet(ed, px, py, n, b);
            else
              blitOr(ed, px, py, n, b);
            break;
          case TextMode::exclusiveOr:
            if (black)
              blitClearWhereSet(ed, px, py, n, b);
            else
              blitXor(ed, px, py, n, b);
            break;
          case TextMode::opaque:
            blitReplace(ed, px, py, n, black ? static_cast<uint8_t>(~b) : b);
            break;
        }
      }
    }
    x = static_cast<int16_t>(x + g.width);
  }
}

int16_t loadInterfaceFont(Editor& ed) {
  auto stream = pc::DosStream::open(ed.pc, "zol8x8.fnt", "rb");
  if (!stream) {
    beep(ed);
    return 1;
  }
  // The header, the table and the space glyph go into the store, where nothing uses
  // them; the glyphs of 33 to 126 replace the built-in 8 x 8 table. The header values
  // are not examined.
  FontStore& store = ed.app.fonts;
  // 109 is 6 header bytes, 95 table bytes and 8 for the space, which leaves the stream at the
  // glyph of '!' for the next read.
  stream->read(store.bytes.data(), 109);
  stream->read(store.interfaceGlyphs.data(), store.interfaceGlyphs.size());
  stream->close();
  // The cell the text tool starts with until a font is chosen.
  store.width = 8;
  store.height = 8;
  store.glyphSize = 8;
  return 0;
}

int16_t loadFontFile(Editor& ed, int16_t font, pc::DosStream& stream) {
  if (font == font6x8 || font == font8x8 || font == font8x11) return 0;
  std::vector<uint8_t> file(6);
  file.resize(stream.read(file.data(), 6));
  if (file.size() == 6 && fontHeaderAcceptable(file[3], file[4], file[5])) {
    const std::size_t body = fontLoadSize(file[5]);
    file.resize(6 + body);
    file.resize(6 + stream.read(file.data() + 6, body));
  }
  stream.close();
  return storeFont(ed.app.fonts, file) == FontLoad::loaded ? 0 : -1;
}

}  // namespace tess
