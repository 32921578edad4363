#pragma once
#include <memory>
#include <optional>
#include <string>

#include "pc/scan_source.h"
#include "pc/scanner_jumpers.h"
#include "sys/result.h"

namespace host {

// Builds the document under the hand scanner from --scan-source: a picture file,
// "sane:" or "sane:DEVICE"; empty gives the built-in sample document. widthPixels is
// the scanner's head width, which sets its resolution (1264: 300 dpi, 840: 200 dpi,
// 424: 100 dpi); a picture that carries a resolution is scaled to it. Grey and
// colour become lineart at the threshold (a grey below it is ink), or by Otsu's
// method without one. The reason when the source cannot be opened.
sys::Result<std::shared_ptr<pc::ScanSource>> makeScanSource(const std::string& spec,
                                                            std::optional<int> threshold, int widthPixels);

// The scanner that the editor's argument names by its first character ("1" and "2"
// are models 1 and 2, anything else model 4): the interface card it comes with and
// the width of its head.
struct ScannerFit {
  pc::ScannerJumpers card;
  int headPixels = 1264;
};
ScannerFit scannerFor(const std::string& editorArgument);

}  // namespace host
