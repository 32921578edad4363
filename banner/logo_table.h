#pragma once
#include <cstddef>
#include <cstdint>

namespace banner {

// The logo bitmap: one record per screen row from row 1, a count byte (0 to 60) then
// that many pixel bytes (bit 7 leftmost, 1 lit). Built from banner/logo.pbm.
extern const uint8_t logoTable[];
extern const std::size_t logoTableSize;

}  // namespace banner
