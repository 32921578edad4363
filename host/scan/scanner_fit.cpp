#include "host/scan/scan_sources.h"

namespace host {

ScannerFit scannerFor(const std::string& editorArgument) {
  const std::size_t first = editorArgument.find_first_not_of(" \t");
  const char model = first == std::string::npos ? '4' : editorArgument[first];
  ScannerFit fit;
  if (model == '1' || model == '2') fit.card.kind = pc::ScannerInterface::a;
  // Model 1 reads 840 pixels across its head, at 200 dpi.
  if (model == '1') fit.headPixels = 840;
  return fit;
}

}  // namespace host
