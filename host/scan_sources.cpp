#include "host/scan_sources.h"

#include "host/scan_lineart.h"
#include "host/scan_pictures.h"
#include "host/scan_sample.h"
#include "host/scan_sane.h"

namespace host {

std::shared_ptr<pc::ScanSource> makeScanSource(const std::string& spec, std::optional<int> threshold,
                                               int widthPixels) {
  const pc::ScanResolution resolution = pc::scanResolutionForWidth(widthPixels);
  const ScanHead head{resolution.dpi, widthPixels};
  if (spec.rfind("sane:", 0) == 0) return openSaneSource(spec.substr(5), threshold, head);
  const GreyImage picture = spec.empty() ? makeSampleDocument() : readPicture(spec, head);
  return std::make_shared<pc::ScanLines>(head.pixels, lineartLines(picture, head, threshold), head.dpi);
}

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
