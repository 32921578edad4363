// The CUT line coder 64 pixels at a step, with AVX-512 (VBMI2's compress and expand).
// Bit masks, eight words at a time in vector lanes, find where runs and groups of single
// pixels begin and end; a compress lists where every code ends, so that the lengths of
// all codes of the row come from one subtraction; then vector lanes, one a pixel, take
// the codes where they go, and a compress packs the bytes the pixels give (0, 1 or 2
// each) into the line.
#include <bit>
#include <cstring>

#include "formats/detail/cut_line.h"
#include "formats/detail/wide_bytes.h"

#if TESS_HAVE_WIDE_BYTES

// g++ 12 takes the undefined pass-through of the shift intrinsics for a use of an
// uninitialised value.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace tess::detail {
namespace {

// Wider rows go to the plain coder: the steps' tables live on the stack.
constexpr std::size_t maxWidth = 8192, maxWords = maxWidth / 64;

// 1 to 32 in sixteen-bit lanes: the pixel after each lane of half a word.
struct Lanes {
  uint16_t after[32];
};
constexpr Lanes makeLanes() {
  Lanes t{};
  for (int j = 0; j < 32; ++j) t.after[j] = static_cast<uint16_t>(j + 1);
  return t;
}
alignas(64) constexpr Lanes lanes = makeLanes();

TESS_WIDE std::size_t encodeWide(const uint8_t* row, uint16_t widthPixels, uint8_t* out) {
  if (widthPixels > maxWidth) return 0;
  const std::size_t rowBytes = (widthPixels + 7u) / 8u;
  const std::size_t words = (widthPixels + 63u) / 64u;
  const uint32_t tail = widthPixels % 64u;
  // The row with each byte's bits reversed, pixel i of a word in bit i, between a word
  // before it and words after it for the steps of eight words.
  alignas(64) uint64_t store[8 + maxWords + 16];
  uint64_t* const bits = store + 8;
  for (std::size_t i = 0; i < rowBytes; i += 64) {
    const __mmask64 take = _bzhi_u64(~uint64_t{0}, static_cast<uint32_t>(rowBytes - i < 64 ? rowBytes - i : 64));
    const __m512i bytes = _mm512_maskz_loadu_epi8(take, row + i);
    _mm512_store_si512(reinterpret_cast<uint8_t*>(bits) + i,
                       _mm512_gf2p8affine_epi64_epi8(bytes, _mm512_set1_epi64(0x8040201008040201), 0));
  }
  // Before the row, pixels unlike its first; past it, pixels unlike its last. The first
  // pixel starts a run, the last ends whatever it is in, and nothing outside the row is
  // single or ends a run.
  bits[-1] = (bits[0] & 1) ? 0 : ~uint64_t{0};
  const uint64_t lastWhite = bits[words - 1] >> (tail ? tail - 1 : 63) & 1;
  const uint64_t fill = lastWhite ? 0 : ~uint64_t{0};
  if (tail) {
    const uint64_t inRow = (uint64_t{1} << tail) - 1;
    bits[words - 1] = (bits[words - 1] & inRow) | (fill & ~inRow);
  }
  for (std::size_t k = words; k < words + 9; ++k) bits[k] = fill;

  // The line is a chain of codes, each a run of two or more equal pixels or a group of
  // single ones, that tile the row. First the masks of eight words at a time.
  alignas(64) uint64_t codeAt[maxWords + 8], emits[maxWords + 8], endAt[maxWords + 8], runEndAt[maxWords + 8];
  const __m512i one = _mm512_set1_epi64(1);
  for (std::size_t k = 0; k < words; k += 8) {
    const __m512i w = _mm512_loadu_si512(bits + k);
    const __m512i before = _mm512_loadu_si512(bits + k - 1), next = _mm512_loadu_si512(bits + k + 1);
    const __m512i lastBefore = _mm512_srli_epi64(before, 63);
    const __m512i s = _mm512_xor_si512(w, _mm512_or_si512(_mm512_slli_epi64(w, 1), lastBefore));
    const __m512i e = _mm512_xor_si512(w, _mm512_or_si512(_mm512_srli_epi64(w, 1), _mm512_slli_epi64(next, 63)));
    const __m512i single = _mm512_and_si512(s, e);
    // Whether the last pixel of the word before, and the first of the word after, is single.
    const __m512i singleBefore =
        _mm512_and_si512(_mm512_and_si512(_mm512_xor_si512(lastBefore, _mm512_srli_epi64(before, 62)),
                                          _mm512_xor_si512(lastBefore, w)),
                         one);
    const __m512i singleAfter =
        _mm512_and_si512(_mm512_and_si512(_mm512_xor_si512(next, _mm512_srli_epi64(w, 63)),
                                          _mm512_xor_si512(next, _mm512_srli_epi64(next, 1))),
                         one);
    const __m512i groupStarts = _mm512_andnot_si512(_mm512_or_si512(_mm512_slli_epi64(single, 1), singleBefore), single);
    const __m512i groupEnds =
        _mm512_andnot_si512(_mm512_or_si512(_mm512_srli_epi64(single, 1), _mm512_slli_epi64(singleAfter, 63)), single);
    const __m512i runEnds = _mm512_andnot_si512(s, e);
    // A run's code goes before its last pixel, a group's before its first.
    _mm512_store_si512(codeAt + k, _mm512_or_si512(runEnds, groupStarts));
    _mm512_store_si512(emits + k, e);
    _mm512_store_si512(endAt + k, _mm512_or_si512(runEnds, groupEnds));
    _mm512_store_si512(runEndAt + k, runEnds);
  }

  // Where every code ends, in order, as the pixel after its end with bit 15 set for a run.
  alignas(64) uint16_t endsFrom[maxWidth + 64];
  endsFrom[0] = 0;  // the line's start, before the first code
  uint16_t* const ends = endsFrom + 1;
  std::size_t codes = 0;
  const __m512i after = _mm512_load_si512(lanes.after);
  const __m512i runBit = _mm512_set1_epi16(static_cast<short>(0x8000));
  const __m512i halfWord = _mm512_set1_epi16(32);
  __m512i base = after;
  for (std::size_t k = 0; k < words; ++k) {
    const uint64_t endMask = endAt[k], runMask = runEndAt[k];
    const __m512i lowHalf = _mm512_mask_add_epi16(base, static_cast<__mmask32>(runMask), base, runBit);
    _mm512_storeu_si512(ends + codes, _mm512_maskz_compress_epi16(static_cast<__mmask32>(endMask), lowHalf));
    codes += static_cast<std::size_t>(std::popcount(static_cast<uint32_t>(endMask)));
    base = _mm512_add_epi16(base, halfWord);
    const __m512i highHalf = _mm512_mask_add_epi16(base, static_cast<__mmask32>(runMask >> 32), base, runBit);
    _mm512_storeu_si512(ends + codes, _mm512_maskz_compress_epi16(static_cast<__mmask32>(endMask >> 32), highHalf));
    codes += static_cast<std::size_t>(std::popcount(static_cast<uint32_t>(endMask >> 32)));
    base = _mm512_add_epi16(base, halfWord);
  }

  // Each code's length from where the one before ended; a run or group over 127 pixels
  // takes more than one code, which the plain coder writes.
  alignas(64) uint8_t codeBytes[maxWidth + 64];
  const __m512i lengthBits = _mm512_set1_epi16(0x7FFF), runCode = _mm512_set1_epi16(0x80);
  __mmask32 tooLong = 0;
  for (std::size_t i = 0; i < codes; i += 32) {
    const __mmask32 in = _bzhi_u32(~uint32_t{0}, static_cast<uint32_t>(codes - i < 32 ? codes - i : 32));
    const __m512i end = _mm512_loadu_si512(ends + i);
    const __m512i from = _mm512_loadu_si512(endsFrom + i);
    const __m512i length = _mm512_sub_epi16(_mm512_and_si512(end, lengthBits), _mm512_and_si512(from, lengthBits));
    tooLong |= _mm512_mask_cmpgt_epu16_mask(in, length, _mm512_set1_epi16(127));
    const __m512i code = _mm512_or_si512(length, _mm512_and_si512(_mm512_srli_epi16(end, 8), runCode));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(codeBytes + i), _mm512_maskz_cvtepi16_epi8(~__mmask32{0}, code));
  }
  if (tooLong) return 0;

  // Then the line, a word at a time: each pixel gives its code, if it has one, and its
  // value, if it ends a run or is single; a compress keeps the bytes the pixels give.
  uint8_t* const line = out;
  out += 2;
  std::size_t taken = 0;
  for (std::size_t k = 0; k < words; ++k) {
    const __m512i values = _mm512_movm_epi8(bits[k]);
    const __m512i first = _mm512_mask_expand_epi8(values, codeAt[k], _mm512_loadu_si512(codeBytes + taken));
    taken += static_cast<std::size_t>(std::popcount(codeAt[k]));
    out = packPairs(out, first, values, emits[k], codeAt[k]);
  }
  *out++ = 0;
  const std::size_t length = static_cast<std::size_t>(out - line) - 2;
  line[0] = static_cast<uint8_t>(length);
  line[1] = static_cast<uint8_t>(length >> 8);
  return static_cast<std::size_t>(out - line);
}

TESS_WIDE bool runsPay(const uint8_t* row, uint16_t widthPixels) {
  // The plain coder costs by the run, the wide one by the word: a row of few runs goes
  // to the plain one. Neighbouring bits of the bytes tell about how many runs there are.
  const std::size_t fullWords = widthPixels / 64u;
  std::size_t changes = 0;
  for (std::size_t k = 0; k < fullWords; ++k) {
    uint64_t w;
    std::memcpy(&w, row + 8 * k, 8);
    changes += static_cast<std::size_t>(std::popcount(w ^ (w >> 1)));
  }
  return changes >= 4 * fullWords + 4;
}

}  // namespace

bool wideCutCoderAvailable() { return wideBytesAvailable(); }

bool wideCutCoderPays(const uint8_t* row, uint16_t widthPixels) { return wideBytesAvailable() && runsPay(row, widthPixels); }

std::size_t encodeCutLineWide(const uint8_t* row, uint16_t widthPixels, uint8_t* out) {
  return wideBytesAvailable() && widthPixels > 0 ? encodeWide(row, widthPixels, out) : 0;
}

}  // namespace tess::detail

#else

namespace tess::detail {

bool wideCutCoderAvailable() { return false; }
bool wideCutCoderPays(const uint8_t*, uint16_t) { return false; }
std::size_t encodeCutLineWide(const uint8_t*, uint16_t, uint8_t*) { return 0; }

}  // namespace tess::detail

#endif
