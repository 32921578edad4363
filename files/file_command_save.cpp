// Saving the page or a sub-image: TIFF while the toggle is on, and the second format
// when one is chosen. Every file is written beside the old one and takes its name
// only when complete.
#include "display/host_page.h"
#include "display/input.h"
#include "display/viewport.h"
#include "files/file_command.h"
#include "files/image_files.h"
#include "files/safe_save.h"
#include "formats/cut/cut_writer.h"
#include "formats/img/img_writer.h"
#include "formats/msp/msp_writer.h"
#include "formats/ocr/ocr_writer.h"
#include "formats/pcx/pcx_writer.h"
#include "formats/tiff/tiff_writer.h"
#include "pc/dos_stream.h"
#include "scan/pick_page_area.h"
#include "ui/editor.h"
#include "ui/messages.h"
#include "ui/scroll_indicators.h"
#include "ui/status_line.h"

namespace tess {
namespace {

struct Source {
  FarAddress topLeft;
  uint16_t widthPixels = 0;
  uint16_t rows = 0;
};

int16_t writeSecond(Editor& ed, uint16_t format, const Source& s, pc::DosStream& out) {
  switch (format) {
    case fileCutFormat:
      return writeCutImage(ed, s.topLeft, s.widthPixels, s.rows, out);
    case fileImgFormat:
      return writeImgImage(ed, s.topLeft, s.widthPixels, s.rows, out);
    case filePcxFormat:
      // The PCX writer takes the largest column and row index.
      return writePcxImage(ed, s.topLeft, static_cast<uint16_t>(s.widthPixels - 1),
                           static_cast<uint16_t>(s.rows - 1), out);
    case fileOcrFormat:
      return writeOcrImage(ed, s.topLeft, s.widthPixels, s.rows, out);
    default:
      return writeMspImage(ed, s.topLeft, s.widthPixels, s.rows, out);
  }
}

bool saveTiff(Editor& ed, const Source& s) {
  PendingSave* pending = ed.files.pendingSave;
  if (!pending || !pending->tiff) return false;
  bool saved = false;
  // A failed write has told the user already; the old file is left as it was.
  if (writeTiffImage(ed, s.topLeft, s.widthPixels, s.rows, pending->tiff->stream()) == 0) {
    const int16_t message = pending->tiff->commit();
    if (message != 0) reportSaveFailure(ed, message);
    saved = message == 0;
  }
  pending->tiff.reset();
  return saved;
}

}  // namespace

void saveFile(Editor& ed, uint16_t selection) {
  FilesState& f = ed.files;
  Source s;
  if ((selection & fileSaveSubImage) != 0) {
    showStatusMessage(ed, getSubImageMessage);
    const PageArea a = pickPageArea(ed, PickReturn::atOnce, PickSize::resizable);
    s = {{a.areaSegment, a.areaOffset}, static_cast<uint16_t>(8 * a.areaBytes), a.areaRows};
  } else {
    s = {pageAddress(ed.display.work, 0, 0), page::width, page::height};
  }
  bool saved = false;
  if (s.widthPixels > 0 && s.rows > 0) {
    if ((selection & fileTiffFormat) != 0) saved = saveTiff(ed, s);
    if (const SaveFormat second = secondFormat(selection); second.bit != 0)
      saved = saveSafely(ed, f.outputName,
                         [&](pc::DosStream& out) { return writeSecond(ed, second.bit, s, out); }) == 0 ||
              saved;
  }
  // The host need not keep a copy of a page that is in a file.
  if (saved && (selection & fileSaveSubImage) == 0) announcePageMatchesFile(ed);
  dropPendingSave(ed);
  showViewport(ed);
  drawScrollIndicators(ed);
  showMouse(ed);
}

}  // namespace tess
