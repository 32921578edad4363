#pragma once
#include "formats/picture.h"
#include "formats/readers.h"
#include "formats/row_source.h"
#include "formats/writers.h"
#include "pc/memory.h"

namespace formats {

// Where the converter puts a page in far memory: the segment of the editor's own
// PageBuffer, three 64 KB banks of 414 rows.
constexpr uint16_t pageSegment = 0x2000;

// Copies a line-art picture that fits the page into the page banks of `memory`, in
// the editor's row layout, and returns the rectangle the editor's writers take: the
// width rounded up to whole bytes.
sys::Result<tess::PageRect> placeOnPage(pc::Memory& memory, const Picture& picture);

// Where a page file is read for placeFileRows, and the most of it that fits there.
constexpr uint32_t pageStart = pc::Memory::linear(pageSegment, 0);
constexpr std::size_t pageFileBytes = pc::Memory::size - pageStart;

// A page file that was read into `memory` at pageStart: its rows (which must fit the
// page, within the file) are moved from where the file has them into the banks' layout,
// inverted when they are, the bits past the right edge made white. No other copy of the
// page is made. Returns the rectangle the editor's writers take, as placeOnPage does.
sys::Result<tess::PageRect> placeFileRows(pc::Memory& memory, const RawRows& rows, std::size_t fileBytes);

// The page placed in `memory` (by placeOnPage or placeFileRows) in one of the editor's
// formats, tag 285 from the settings, else `pageTag`, else 0.
sys::Status encodePlacedPage(OutputFormat format, const pc::Memory& memory, const tess::PageRect& rect,
                      std::optional<uint32_t> pageTag, const WriteSettings& settings, tess::ByteSink& out);

// The rectangle back out of far memory as a picture.
sys::Result<Picture> pictureFromPage(const pc::Memory& memory, const tess::PageRect& rect);

}  // namespace formats
