#include "formats/page_memory.h"

#include <cstring>

namespace formats {

sys::Result<tess::PageRect> placeOnPage(pc::Memory& memory, const Picture& picture) {
  if (picture.bits.empty() || picture.width > tess::page::width || picture.height > tess::page::height)
    return sys::fail("the picture does not fit the page");
  tess::PageRect rect;
  rect.topLeft = {pageSegment, 0};
  rect.widthPixels = static_cast<uint16_t>(picture.stride() * 8);
  rect.rows = static_cast<uint16_t>(picture.height);
  tess::PageRowWalker walker(rect.topLeft);
  for (int y = 0; y < picture.height; ++y) {
    memory.writeBlock(walker.linear(), picture.row(y), picture.stride());
    walker.next();
  }
  return rect;
}

sys::Result<tess::PageRect> placeFileRows(pc::Memory& memory, const RawRows& rows, std::size_t fileBytes) {
  const std::size_t stride = rows.stride();
  if (rows.width <= 0 || rows.height <= 0 || rows.width > tess::page::width || rows.height > tess::page::height ||
      fileBytes > pageFileBytes || rows.offset > fileBytes ||
      fileBytes - rows.offset < stride * static_cast<std::size_t>(rows.height))
    return sys::fail("the picture does not fit the page");
  uint8_t* base = memory.span(pageStart, pageFileBytes);
  // Row r moves from `from(r)` to `to(r)`. The shift to(r) - from(r) never falls from one
  // row to the next (a page row is at least a file row long), so the rows that move up
  // go first, the last first, and then those that move down, the first first: no row
  // is overwritten before it has moved.
  auto from = [&](int r) { return rows.offset + static_cast<std::size_t>(r) * stride; };
  auto to = [](int r) {
    return static_cast<std::size_t>(r / tess::page::rowsPerBank) * 0x10000 +
           static_cast<std::size_t>(r % tess::page::rowsPerBank) * tess::page::bytesPerRow;
  };
  int firstUp = rows.height;
  while (firstUp > 0 && to(firstUp - 1) > from(firstUp - 1)) --firstUp;
  for (int r = rows.height - 1; r >= firstUp; --r) std::memmove(base + to(r), base + from(r), stride);
  for (int r = 0; r < firstUp; ++r)
    if (to(r) != from(r)) std::memmove(base + to(r), base + from(r), stride);
  const int spare = static_cast<int>(stride * 8) - rows.width;
  const auto padding = static_cast<uint8_t>((1u << spare) - 1);
  for (int r = 0; r < rows.height; ++r) {
    uint8_t* row = base + to(r);
    if (rows.inverted)
      for (std::size_t i = 0; i < stride; ++i) row[i] = static_cast<uint8_t>(~row[i]);
    row[stride - 1] |= padding;
  }
  tess::PageRect rect;
  rect.topLeft = {pageSegment, 0};
  rect.widthPixels = static_cast<uint16_t>(stride * 8);
  rect.rows = static_cast<uint16_t>(rows.height);
  return rect;
}

sys::Result<Picture> pictureFromPage(const pc::Memory& memory, const tess::PageRect& rect) {
  sys::Result<Picture> blank = blankLineArt(rect.widthPixels, rect.rows);
  if (!blank) return blank.failure();
  Picture p = std::move(blank.value());
  tess::PageRowSource rows(memory, rect);
  for (int y = 0; y < p.height; ++y) rows.readRow(p.row(y));
  return p;
}

}  // namespace formats
