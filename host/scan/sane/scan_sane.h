#pragma once
#include <memory>
#include <optional>
#include <string>

#include "host/scan/scan_lineart.h"
#include "pc/scan_source.h"
#include "sys/result.h"

namespace host {

// A real scanner through SANE as the document under the hand scanner. An empty
// device name takes the first device SANE finds. The device scans in lineart when
// it offers it and no threshold is given, otherwise in grey with the threshold (or
// Otsu's over the lines so far); at the head's resolution when it can, else its lines
// are resampled (nearest pixel) to it. A hand scanner (a frame of unknown length)
// is an endless strip: each frame that ends is followed by the next. The reason when
// the device cannot be opened or started, or when the program was built without SANE.
sys::Result<std::shared_ptr<pc::ScanSource>> openSaneSource(const std::string& device, std::optional<int> threshold,
                                                            const ScanHead& head);

}  // namespace host
