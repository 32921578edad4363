#pragma once
#include <cstdint>

#include "formats/byte_io.h"
#include "formats/row_source.h"
#include "formats/tiff/tiff_reader.h"
#include "pc/dos_stream.h"

namespace tess {

struct Editor;

// The editor's image files: the encoders and the TIFF reader of the format headers,
// run on the editor's memory and a DOS stream, with the editor's error reports. The
// format headers themselves know nothing of the editor.

// The editor's writers, one per format, on a rectangle of the editor's memory: 0, or
// after a failed write its message (disk full or write error), the stream closed, the
// bell, a click and -1. writePcxImage takes the largest column and row index as the
// size.
int16_t writeCutImage(Editor& ed, FarAddress source, uint16_t widthPixels, uint16_t rows, pc::DosStream& out);
int16_t writeImgImage(Editor& ed, FarAddress source, uint16_t widthPixels, uint16_t rows, pc::DosStream& out);
int16_t writeMspImage(Editor& ed, FarAddress source, uint16_t widthPixels, uint16_t rows, pc::DosStream& out);
int16_t writeOcrImage(Editor& ed, FarAddress source, uint16_t widthPixels, uint16_t rows, pc::DosStream& out);
int16_t writePcxImage(Editor& ed, FarAddress source, uint16_t right, uint16_t bottom, pc::DosStream& out);
int16_t writeTiffImage(Editor& ed, FarAddress source, uint16_t widthPixels, uint16_t rowCount, pc::DosStream& out);

// The editor's reader: on a format error it shows the message, waits for a click and
// returns -1 (after 46 the stream is closed too); otherwise 0 with the size, and tag
// 285 carried into pageTagValue.
int16_t readTiffDirectory(Editor& ed, pc::DosStream& stream, uint16_t& width, uint16_t& rows);
int16_t loadImageRows(Editor& ed, RowDestination kind, FarAddress start, uint16_t widthPixels, uint16_t rowCount,
                      uint16_t fileRowBytes, pc::DosStream& stream);

}  // namespace tess
