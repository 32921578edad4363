#pragma once
#include "convert/picture.h"
#include "files/row_source.h"
#include "pc/memory.h"

namespace convert {

// Where the converter puts a page in far memory: the segment of the editor's own
// PageBuffer, three 64 KB banks of 414 rows.
constexpr uint16_t pageSegment = 0x2000;

// Copies a line-art picture that fits the page into the page banks of `memory`, in
// the editor's row layout, and returns the rectangle the editor's writers take: the
// width rounded up to whole bytes.
tess::PageRect placeOnPage(pc::Memory& memory, const Picture& picture);

// The rectangle back out of far memory as a picture.
Picture pictureFromPage(const pc::Memory& memory, const tess::PageRect& rect);

}  // namespace convert
