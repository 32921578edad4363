#pragma once
#include <memory>
#include <optional>
#include <string>

#include "pc/scan_source.h"

namespace host {

// Builds the document under the hand scanner from --scan-source: a picture file,
// "sane:" or "sane:DEVICE"; empty gives the built-in sample document. widthPixels is
// the scanner's line width. Throws std::runtime_error with a one-line reason when
// the source cannot be opened.
std::shared_ptr<pc::ScanSource> makeScanSource(const std::string& spec, std::optional<int> threshold,
                                               int widthPixels);

}  // namespace host
