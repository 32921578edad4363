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

}  // namespace host
