// The PCX line coder 64 bytes at a step, with AVX-512. Up to the first byte equal to
// the one after it every byte is single: each goes out as itself, after a count C1h if
// its two top bits are set, so the byte and a C1h beside it are interleaved and one
// compress keeps what the line takes. A run of equal bytes then goes out as one code,
// and the next step starts after it.
#include <bit>

#include "formats/detail/pcx_line.h"
#include "formats/detail/wide_bytes.h"

#if TESS_HAVE_WIDE_BYTES

namespace tess::detail {
namespace {

TESS_WIDE std::size_t encodeWide(const uint8_t* bytes, std::size_t count, uint8_t* out) {
  const __m512i counts = _mm512_set1_epi8(static_cast<char>(0xC1));
  const __m512i marked = _mm512_set1_epi8(static_cast<char>(0xC0));
  uint8_t* const start = out;
  std::size_t i = 0;
  while (i < count) {
    const std::size_t left = count - i;
    const uint32_t step = static_cast<uint32_t>(left < 64 ? left : 64);
    const __mmask64 take = _bzhi_u64(~uint64_t{0}, step);
    const __mmask64 takeNext = _bzhi_u64(~uint64_t{0}, static_cast<uint32_t>(left - 1 < 64 ? left - 1 : 64));
    const __m512i v = _mm512_maskz_loadu_epi8(take, bytes + i);
    const __m512i next = _mm512_maskz_loadu_epi8(takeNext, bytes + i + 1);
    const uint64_t equal = _mm512_mask_cmpeq_epi8_mask(takeNext, v, next);
    // The singles before the first byte that opens a run.
    const uint32_t singles = equal ? static_cast<uint32_t>(std::countr_zero(equal)) : step;
    const uint64_t single = _bzhi_u64(~uint64_t{0}, singles);
    const uint64_t counted = _mm512_mask_cmpge_epu8_mask(single, v, marked);
    out = packPairs(out, counts, v, counted, single);
    i += singles;
    if (equal) {
      // The run's length as far as this step saw it, then past the step if it went on.
      const uint8_t value = bytes[i];
      const uint32_t seen = static_cast<uint32_t>(std::countr_one(equal >> singles));
      std::size_t run = seen + 1 < pcxMaxRun ? seen + 1 : pcxMaxRun;
      if (run < pcxMaxRun && seen == 64 - singles)
        while (i + run < count && run < pcxMaxRun && bytes[i + run] == value) ++run;
      *out++ = static_cast<uint8_t>(0xC0 + run);
      *out++ = value;
      i += run;
    }
  }
  return static_cast<std::size_t>(out - start);
}

}  // namespace

bool widePcxCoderAvailable() { return wideBytesAvailable(); }

std::size_t encodePcxLineWide(const uint8_t* bytes, std::size_t count, uint8_t* out) {
  return wideBytesAvailable() && count > 0 ? encodeWide(bytes, count, out) : 0;
}

}  // namespace tess::detail

#else

namespace tess::detail {

bool widePcxCoderAvailable() { return false; }
std::size_t encodePcxLineWide(const uint8_t*, std::size_t, uint8_t*) { return 0; }

}  // namespace tess::detail

#endif
