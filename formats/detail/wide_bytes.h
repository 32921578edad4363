#pragma once
// The byte-wide AVX-512 instructions the wide line coders use (VBMI2's compress and
// expand, VBMI's byte permutes, GFNI), checked once at run time: the coders are built
// for them with a target attribute and called only where the processor has them.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define TESS_HAVE_WIDE_BYTES 1
#define TESS_WIDE __attribute__((target("avx512f,avx512bw,avx512vbmi,avx512vbmi2,gfni,bmi,bmi2,popcnt")))

#include <cpuid.h>
#include <immintrin.h>

#include <cstdint>

namespace tess::detail {

// The orders that interleave two 64-lane vectors a and b lane by lane (a0 b0 a1 b1 ...):
// `low` gives the pairs of lanes 0 to 31, `high` those of 32 to 63 (for a two-vector
// permute, b's lanes numbered from 64).
struct InterleaveLanes {
  uint8_t low[64], high[64];
};
constexpr InterleaveLanes makeInterleaveLanes() {
  InterleaveLanes t{};
  for (int j = 0; j < 32; ++j) {
    t.low[2 * j] = static_cast<uint8_t>(j);
    t.low[2 * j + 1] = static_cast<uint8_t>(64 + j);
    t.high[2 * j] = static_cast<uint8_t>(32 + j);
    t.high[2 * j + 1] = static_cast<uint8_t>(96 + j);
  }
  return t;
}
alignas(64) inline constexpr InterleaveLanes byteLanes = makeInterleaveLanes();

// Asked of the processor directly and only when a coder first runs: the compiler's own
// check is a constructor that queries the processor at every start of every program
// linked with it, which costs in a virtual machine, where each query traps.
inline bool wideBytesAvailable() {
  static const bool have = [] {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
    const bool popcnt = (c >> 23 & 1) != 0, osxsave = (c >> 27 & 1) != 0;
    if (!popcnt || !osxsave) return false;
    // The system saves the vector state, the mask registers and all 512 bits.
    unsigned low = 0, high = 0;
    __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    if ((low & 0xE6) != 0xE6) return false;
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) return false;
    const bool bmi = (b >> 3 & 1) != 0, bmi2 = (b >> 8 & 1) != 0, f = (b >> 16 & 1) != 0, bw = (b >> 30 & 1) != 0;
    const bool vbmi = (c >> 1 & 1) != 0, vbmi2 = (c >> 6 & 1) != 0, gfni = (c >> 8 & 1) != 0;
    return f && bw && vbmi && vbmi2 && gfni && bmi && bmi2;
  }();
  return have;
}

// Lane j of a where bit j of takeA is set, then lane j of b where bit j of takeB is,
// for j from 0 to 63, packed at out; returns the end of what was written, and writes
// no byte past it.
TESS_WIDE inline uint8_t* packPairs(uint8_t* out, __m512i a, __m512i b, uint64_t takeA, uint64_t takeB) {
  constexpr uint64_t even = 0x5555555555555555u, odd = 0xAAAAAAAAAAAAAAAAu;
  const uint64_t keepLow = _pdep_u64(takeA, even) | _pdep_u64(takeB, odd);
  const uint64_t keepHigh = _pdep_u64(takeA >> 32, even) | _pdep_u64(takeB >> 32, odd);
  const uint32_t lowCount = static_cast<uint32_t>(_mm_popcnt_u64(keepLow));
  const uint32_t highCount = static_cast<uint32_t>(_mm_popcnt_u64(keepHigh));
  const __m512i low = _mm512_load_si512(byteLanes.low), high = _mm512_load_si512(byteLanes.high);
  _mm512_mask_storeu_epi8(out, _bzhi_u64(~uint64_t{0}, lowCount),
                          _mm512_maskz_compress_epi8(keepLow, _mm512_permutex2var_epi8(a, low, b)));
  out += lowCount;
  _mm512_mask_storeu_epi8(out, _bzhi_u64(~uint64_t{0}, highCount),
                          _mm512_maskz_compress_epi8(keepHigh, _mm512_permutex2var_epi8(a, high, b)));
  return out + highCount;
}

}  // namespace tess::detail
#else
#define TESS_HAVE_WIDE_BYTES 0
namespace tess::detail {
inline bool wideBytesAvailable() { return false; }
}  // namespace tess::detail
#endif
