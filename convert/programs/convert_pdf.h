#pragma once
#include <cstdint>
#include <vector>

#include "convert/picture.h"

namespace convert {

// A PDF file of the pages, each on a sheet of its own size at its resolution, by the
// virtual printer's writer.
std::vector<uint8_t> encodePdf(const std::vector<Picture>& pages);

}  // namespace convert
