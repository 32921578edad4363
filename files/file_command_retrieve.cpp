// Retrieving a TIFF file: whole into the page, pasted at a chosen place, clipped, or
// into the ReducedImage for the merge and overlap functions.
#include <algorithm>

#include "display/host_page.h"
#include "display/input.h"
#include "display/page.h"
#include "display/viewport.h"
#include "files/file_command.h"
#include "files/image_files.h"
#include "formats/tiff/tiff_reader.h"
#include "pc/dos_stream.h"
#include "scan/merge_retrieved.h"
#include "scan/pick_page_area.h"
#include "scan/reduced_image.h"
#include "ui/editor.h"
#include "ui/messages.h"
#include "ui/scroll_indicators.h"
#include "ui/status_line.h"

namespace tess {
namespace {

// The widest picture whose 1242 rows fit into the ReducedImage's two 64 KB blocks.
constexpr uint16_t mergeWidth = 840;
constexpr uint16_t mergeRowBytes = mergeWidth / 8;
constexpr uint16_t tallestPaste = 1248;
constexpr uint32_t blockBytes = 0x10000;

uint16_t roundUp8(uint32_t pixels) { return static_cast<uint16_t>((pixels + 7) / 8 * 8); }
uint16_t bytesOf(uint32_t pixels) { return static_cast<uint16_t>((pixels + 7) / 8); }

int16_t rowFactor(const Editor& ed) { return std::max<int16_t>(1, ed.app.overviewRowFactor); }

void redrawView(Editor& ed) {
  showViewport(ed);
  drawScrollIndicators(ed);
  showMouse(ed);
}

void buildPageOverview(Editor& ed) { makeDecimatedCopy(ed, 4, rowFactor(ed), DecimateTarget::overviewImage); }

FarAddress reducedImageStart(const Editor& ed) { return {ed.display.work.reducedImage, 0}; }
FarAddress pageStart(const Editor& ed) { return pageAddress(ed.display.work, 0, 0); }

// The ReducedImage laid out for rows of rowBytes, as many to a block as fit, then the
// rows loaded into it from file rows of fileRowBytes.
int16_t mergeLoad(Editor& ed, pc::DosStream& in, uint16_t rows, uint16_t rowBytes, uint16_t fileRowBytes) {
  FilesState& f = ed.files;
  f.mergeImageWidth = static_cast<uint16_t>(8 * rowBytes);
  buildPageOverview(ed);
  // A one-byte row would give 65536 rows to a block, which 16 bits cannot hold.
  const auto perBlock = static_cast<uint16_t>(std::min<uint32_t>(blockBytes / rowBytes, 0xFFFF));
  setReducedImageGeometry(ed, rows, f.mergeImageWidth, static_cast<uint16_t>(perBlock * rowBytes), rowBytes,
                          perBlock);
  zeroImageBlocks(ed);
  return loadImageRows(ed, RowDestination::merge, reducedImageStart(ed), f.mergeImageWidth, rows,
                       fileRowBytes, in);
}

// What the load gave: loaded, failed (-1 of the reader), or the paste abandoned.
enum class Loaded : uint8_t { done, failed, abandoned };

Loaded loadPicture(Editor& ed, pc::DosStream& in, uint16_t width, uint16_t rows) {
  FilesState& f = ed.files;
  const bool toPage = f.mergeMode == 0;
  auto result = [](int16_t r) { return r == 0 ? Loaded::done : Loaded::failed; };

  if (width == page::width && rows == page::height) {
    if (toPage)
      return result(
          loadImageRows(ed, RowDestination::page, pageStart(ed), page::width, rows, page::bytesPerRow, in));
    f.mergeImageWidth = mergeWidth;
    const int16_t r = loadImageRows(ed, RowDestination::merge, reducedImageStart(ed), mergeWidth, rows,
                                    page::bytesPerRow, in);
    buildPageOverview(ed);
    constexpr uint16_t perBlock = blockBytes / mergeRowBytes;
    setReducedImageGeometry(ed, rows, mergeWidth, perBlock * mergeRowBytes, mergeRowBytes, perBlock);
    return result(r);
  }

  const uint16_t fileRowBytes = bytesOf(width);
  if (rows <= tallestPaste && width <= page::width) {
    rows = std::min<uint16_t>(rows, page::height);
    if (!toPage) {
      const uint16_t rowBytes = width > mergeWidth ? mergeRowBytes : fileRowBytes;
      return result(mergeLoad(ed, in, rows, rowBytes, fileRowBytes));
    }
    const uint16_t pasteWidth = roundUp8(width);
    SelectionState& s = ed.scan.selection;
    s.width = static_cast<int16_t>(pasteWidth / 4);
    s.height = static_cast<int16_t>(rows / rowFactor(ed));
    showStatusMessage(ed, pasteMessage);
    const PageArea a = pickPageArea(ed, PickReturn::atOnce, PickSize::fixed);
    if (a.abandoned) {
      redrawView(ed);
      return Loaded::abandoned;
    }
    showStatusMessage(ed, copyingMessage);
    return result(loadImageRows(ed, RowDestination::page, {a.areaSegment, a.areaOffset}, pasteWidth, rows,
                                fileRowBytes, in));
  }

  // Larger than the page: its top-left part.
  rows = std::min<uint16_t>(rows, page::height);
  if (!toPage) {
    const uint16_t rowBytes = width > mergeWidth ? mergeRowBytes : std::min(fileRowBytes, page::bytesPerRow);
    return result(mergeLoad(ed, in, rows, rowBytes, fileRowBytes));
  }
  const uint16_t kept = std::min<uint16_t>(roundUp8(width), page::width);
  return result(loadImageRows(ed, RowDestination::pageClipped, pageStart(ed), kept, rows, fileRowBytes, in));
}

// The view moves to the area the user picks on the whole-page overview.
void chooseViewArea(Editor& ed) {
  const ScreenLayout& l = ed.display.layout;
  SelectionState& s = ed.scan.selection;
  s.width = static_cast<int16_t>((l.drawRight - l.drawLeft + 1) / 4);
  s.height = static_cast<int16_t>((l.drawBottom - l.drawTop + 1) / rowFactor(ed));
  showStatusMessage(ed, selectViewAreaMessage);
  const PageArea a = pickPageArea(ed, PickReturn::atOnce, PickSize::fixed);
  // A right click keeps the view where it was, as in View All.
  if (!a.abandoned) {
    ed.display.viewport.originX = static_cast<int16_t>(a.pageColumn);
    ed.display.viewport.originY = static_cast<int16_t>(a.pageRow);
  }
  redrawView(ed);
}

}  // namespace

void retrieveFile(Editor& ed) {
  FilesState& f = ed.files;
  showStatusMessage(ed, loadingMessage);
  auto in = pc::DosStream::open(ed.pc, f.currentFileName, "rb");
  if (!in) {
    reportError(ed, cannotOpenTiffMessage);
    return;
  }
  uint16_t width = 0, rows = 0;
  Loaded loaded = Loaded::failed;
  if (readTiffDirectory(ed, *in, width, rows) == 0) loaded = loadPicture(ed, *in, width, rows);
  in->close();
  if (loaded == Loaded::abandoned) return;
  if (loaded == Loaded::failed) {
    reportError(ed, readErrorMessage);
    // A paste position may have been picked: the overview is still on the screen.
    redrawView(ed);
    return;
  }
  if (f.mergeMode != 0) {
    showStatusMessage(ed, selectImageDataMessage);
    mergeRetrievedPicture(ed, static_cast<int16_t>(f.mergeMode - 1), f.mergeImageWidth);
    return;
  }
  announcePageMatchesFile(ed);
  chooseViewArea(ed);
}

}  // namespace tess
