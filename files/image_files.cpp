#include "files/image_files.h"

#include "files/safe_save.h"
#include "formats/cut/cut_writer.h"
#include "formats/img/img_writer.h"
#include "formats/msp/msp_writer.h"
#include "formats/ocr/ocr_writer.h"
#include "formats/pcx/pcx_writer.h"
#include "formats/tiff/tiff_writer.h"
#include "ui/editor.h"
#include "ui/status_line.h"

namespace tess {

int16_t writeCutImage(Editor& ed, FarAddress source, uint16_t widthPixels, uint16_t rows, pc::DosStream& out) {
  return runImageWriter(ed, out,
                        [&](ByteSink& sink) { return encodeCutImage(ed.pc.memory(), {source, widthPixels, rows}, sink); });
}

int16_t writeImgImage(Editor& ed, FarAddress source, uint16_t widthPixels, uint16_t rows, pc::DosStream& out) {
  return runImageWriter(ed, out,
                        [&](ByteSink& sink) { return encodeImgImage(ed.pc.memory(), {source, widthPixels, rows}, sink); });
}

int16_t writeMspImage(Editor& ed, FarAddress source, uint16_t widthPixels, uint16_t rows, pc::DosStream& out) {
  return runImageWriter(ed, out,
                        [&](ByteSink& sink) { return encodeMspImage(ed.pc.memory(), {source, widthPixels, rows}, sink); });
}

int16_t writeOcrImage(Editor& ed, FarAddress source, uint16_t widthPixels, uint16_t rows, pc::DosStream& out) {
  return runImageWriter(ed, out,
                        [&](ByteSink& sink) { return encodeOcrImage(ed.pc.memory(), {source, widthPixels, rows}, sink); });
}

int16_t writePcxImage(Editor& ed, FarAddress source, uint16_t right, uint16_t bottom, pc::DosStream& out) {
  // Turns the largest indices back into counts: saveFile's 640 pixels arrive as 639 and become 640
  // again.
  const auto width = static_cast<uint16_t>(right + 1), rows = static_cast<uint16_t>(bottom + 1);
  return runImageWriter(ed, out, [&](ByteSink& sink) {
    // The adapter goes along because the PCX header and the number of planes per row depend on it.
    return encodePcxImage(ed.pc.memory(), {source, width, rows}, ed.display.adapter, sink);
  });
}

int16_t writeTiffImage(Editor& ed, FarAddress source, uint16_t widthPixels, uint16_t rowCount, pc::DosStream& out) {
  return runImageWriter(ed, out, [&](ByteSink& sink) {
    return encodeTiffImage(ed.pc.memory(), {source, widthPixels, rowCount}, ed.files.pageTagValue, sink);
  });
}

int16_t readTiffDirectory(Editor& ed, pc::DosStream& stream, uint16_t& width, uint16_t& rows) {
  StreamSource in(stream);
  const TiffDirectory d = parseTiffDirectory(in);
  if (d.message != 0) {
    showStatusMessage(ed, d.message);
    // Only this message closes the stream; after any other format error it is still open when -1
    // comes back. Width and rows stay untouched in both cases.
    if (d.message == tiffNotTiff) stream.close();
    waitForClick(ed);
    return -1;
  }
  // A file without the tag leaves the earlier value, which writeTiffImage then passes on.
  if (d.pageTag) ed.files.pageTagValue = *d.pageTag;
  width = d.width;
  rows = d.rows;
  return 0;
}

int16_t loadImageRows(Editor& ed, RowDestination kind, FarAddress start, uint16_t widthPixels, uint16_t rowCount,
                      uint16_t fileRowBytes, pc::DosStream& stream) {
  StreamSource in(stream);
  // Width and row count are taken as the caller gives them, with no check against the directory
  // here.
  return loadRows(ed.pc.memory(), ed.display.work, kind, start, widthPixels, rowCount, fileRowBytes, in);
}

}  // namespace tess
