#include "host/scan_sources.h"

namespace host {

std::shared_ptr<pc::ScanSource> makeScanSource(const std::string&, std::optional<int>, int) { return nullptr; }

}  // namespace host
