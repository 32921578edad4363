#pragma once
#include <cstddef>
#include <cstdint>

// The two CUT line coders behind encodeCutLine (formats/cut/cut_writer.h), which give the
// same bytes: the plain one, and a wide one that takes 64 pixels at a step with
// AVX-512 where the processor has it.
namespace tess::detail {

std::size_t encodeCutLinePlain(const uint8_t* row, uint16_t widthPixels, uint8_t* out);

bool wideCutCoderAvailable();
// Whether the row has runs enough for the wide coder to be the quicker.
bool wideCutCoderPays(const uint8_t* row, uint16_t widthPixels);
// 0 (nothing written) for a row it leaves to the plain coder: one wider than 8192 pixels,
// or with a run or a stretch of single pixels over 127, which takes more than one code;
// otherwise the line's length.
std::size_t encodeCutLineWide(const uint8_t* row, uint16_t widthPixels, uint8_t* out);

}  // namespace tess::detail
