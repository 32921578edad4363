#include "convert/page_memory.h"

namespace convert {

tess::PageRect placeOnPage(pc::Memory& memory, const Picture& picture) {
  if (picture.bits.empty() || picture.width > tess::page::width || picture.height > tess::page::height)
    throw Error("the picture does not fit the page");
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

Picture pictureFromPage(const pc::Memory& memory, const tess::PageRect& rect) {
  Picture p = blankLineArt(rect.widthPixels, rect.rows);
  tess::PageRowSource rows(memory, rect);
  for (int y = 0; y < p.height; ++y) rows.readRow(p.row(y));
  return p;
}

}  // namespace convert
