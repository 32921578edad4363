#pragma once
#include <cstddef>
#include <cstdint>

#include "formats/pcx/pcx_layout.h"

// The two PCX line coders behind encodePcxLine (formats/pcx/pcx_writer.h), which give the
// same bytes: the plain one, and a wide one that takes 64 bytes at a step with AVX-512
// where the processor has it.
namespace tess::detail {

// The longest run one code holds.
constexpr std::size_t pcxMaxRun = pcx::maxRun;

std::size_t encodePcxLinePlain(const uint8_t* bytes, std::size_t count, uint8_t* out);

bool widePcxCoderAvailable();
// The line's length; 0 (nothing written) where the processor lacks the instructions.
std::size_t encodePcxLineWide(const uint8_t* bytes, std::size_t count, uint8_t* out);

}  // namespace tess::detail
