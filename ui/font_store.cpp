#include "ui/font_store.h"

#include <algorithm>

namespace tess {

bool fontHeaderAcceptable(uint8_t w, uint8_t h, uint8_t g) {
  return w >= 1 && h >= 1 && g >= h * ((w + 7) / 8) && fontLoadSize(g) <= fontStoreSize;
}

FontLoad storeFont(FontStore& store, std::span<const uint8_t> file) {
  constexpr std::size_t headerSize = 6;
  if (file.size() < headerSize || !fontHeaderAcceptable(file[3], file[4], file[5])) return FontLoad::refused;
  // A file cut short would leave the glyphs of the previous font under the new
  // header and draw junk.
  if (file.size() < headerSize + fontGlyphsEnd(file[5])) return FontLoad::refused;
  store.width = file[3];
  store.height = file[4];
  store.glyphSize = file[5];
  const std::size_t n = std::min(file.size() - headerSize, fontLoadSize(store.glyphSize));
  const auto from = file.subspan(headerSize, n);
  std::copy(from.begin(), from.end(), std::span(store.bytes).first(n).begin());
  return FontLoad::loaded;
}

}  // namespace tess
