#pragma once
// The byte-wide AVX-512 instructions the wide line coders use (VBMI2's compress and
// expand, VBMI's byte permutes, GFNI), checked once at run time: the coders are built
// for them with a target attribute and called only where the processor has them.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define TESS_HAVE_WIDE_BYTES 1
#define TESS_WIDE __attribute__((target("avx512f,avx512bw,avx512vbmi,avx512vbmi2,gfni,bmi,bmi2,popcnt")))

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

inline bool wideBytesAvailable() {
  static const bool have = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512vbmi2") &&
           __builtin_cpu_supports("gfni") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2") &&
           __builtin_cpu_supports("popcnt");
  }();
  return have;
}

}  // namespace tess::detail
#else
#define TESS_HAVE_WIDE_BYTES 0
namespace tess::detail {
inline bool wideBytesAvailable() { return false; }
}  // namespace tess::detail
#endif
