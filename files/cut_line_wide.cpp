// The CUT line coder 64 pixels at a step, with AVX-512 (VBMI2's byte compress and
// expand). Bit masks of the word find where runs and groups of single pixels begin and
// end; vector lanes, one a pixel, make every code byte at once, and a compress packs
// the bytes the pixels give (0, 1 or 2 each) into the line.
#include <bit>
#include <cstring>

#include "files/detail/cut_line.h"
#include "files/detail/wide_bytes.h"

#if TESS_HAVE_WIDE_BYTES

namespace tess::detail {
namespace {

// Lane numbers plus one and each lane's previous lane.
struct Lanes {
  uint8_t after[64], previous[64];
};
constexpr Lanes makeLanes() {
  Lanes t{};
  for (int j = 0; j < 64; ++j) {
    t.after[j] = static_cast<uint8_t>(j + 1);
    t.previous[j] = static_cast<uint8_t>(j == 0 ? 0 : j - 1);
  }
  return t;
}
alignas(64) constexpr Lanes lanes = makeLanes();

constexpr uint64_t evenBits = 0x5555555555555555u, oddBits = 0xAAAAAAAAAAAAAAAAu;
constexpr std::size_t maxWords = (0xFFFFu + 63) / 64;

TESS_WIDE std::size_t encodeWide(const uint8_t* row, uint16_t widthPixels, uint8_t* out) {
  const std::size_t rowBytes = (widthPixels + 7u) / 8u;
  const std::size_t words = (widthPixels + 63u) / 64u;
  const uint32_t tail = widthPixels % 64u;
  // A stretch of 127 singles or more holds a whole word of them, which alternates;
  // shorter ones never fill a group, so no group here is ever split.
  for (std::size_t k = 0; k < (tail ? words - 1 : words); ++k) {
    uint64_t w;
    std::memcpy(&w, row + 8 * k, 8);
    if (w == evenBits || w == oddBits) return 0;
  }
  // The row with each byte's bits reversed: pixel i of a word in bit i.
  alignas(64) uint64_t bits[maxWords + 1];
  for (std::size_t i = 0; i < rowBytes; i += 64) {
    const __mmask64 take = _bzhi_u64(~uint64_t{0}, static_cast<uint32_t>(rowBytes - i < 64 ? rowBytes - i : 64));
    const __m512i bytes = _mm512_maskz_loadu_epi8(take, row + i);
    _mm512_store_si512(reinterpret_cast<uint8_t*>(bits) + i,
                       _mm512_gf2p8affine_epi64_epi8(bytes, _mm512_set1_epi64(0x8040201008040201), 0));
  }
  // Past the row, pixels unlike its last one: the last pixel ends whatever it is in,
  // and nothing after it starts or ends anything but a run that gives no code.
  if (tail) {
    const uint64_t inRow = (uint64_t{1} << tail) - 1;
    const uint64_t fill = (bits[words - 1] >> (tail - 1) & 1) ? 0 : ~uint64_t{0};
    bits[words - 1] = (bits[words - 1] & inRow) | (fill & ~inRow);
    bits[words] = fill & 1;
  } else {
    bits[words] = (bits[words - 1] >> 63 & 1) ^ 1;
  }
  const __m512i after = _mm512_load_si512(lanes.after), previous = _mm512_load_si512(lanes.previous);
  const __m512i codeBase = _mm512_set1_epi8(static_cast<char>(0x80));

  uint8_t* const line = out;
  out += 2;
  uint8_t scratch = 0;
  uint8_t* groupCount = &scratch;  // the count byte of the group still open, or scratch
  uint32_t groupStart = 0;         // and its first pixel
  uint32_t runLength = 0;          // pixels of the run going on into the next word
  uint64_t before = (row[0] & 0x80) ? 0 : 1;  // the pixel before: none, so unlike the first
  uint64_t beforeSingle = 0;
  for (std::size_t k = 0; k < words; ++k) {
    const uint64_t w = bits[k];
    // Run starts and ends.
    const uint64_t s = w ^ (w << 1 | before);
    const uint64_t e = w ^ (w >> 1 | (bits[k + 1] & 1) << 63);
    const uint64_t single = s & e;
    const uint64_t groupStarts = single & ~(single << 1 | beforeSingle);
    const uint64_t runEnds = e & ~s;          // of runs of two or more
    const uint64_t twoBytes = groupStarts | runEnds;  // a count or code before the value
    const uint32_t base = static_cast<uint32_t>(64 * k);

    // The group open from before ends at the first pixel here that is no single. Such
    // turns go without branches: on noise they are a toss of a coin.
    *groupCount = static_cast<uint8_t>(base + std::countr_zero(~single) - groupStart);
    if (e == 0) {
      // All of the word goes on with one run: no code yet.
      runLength = s ? 64 : runLength + 64;
      before = w >> 63;
      beforeSingle = 0;
      groupCount = &scratch;
      continue;
    }
    // The run from before ends at the first end here, with repeat codes for all but
    // the last 127 or fewer of its pixels.
    const bool carried = !(s & 1) && e != 0;
    uint32_t length = runLength + static_cast<uint32_t>(std::countr_zero(e)) + 1;
    if (carried && length > 127) {
      const uint8_t value = (w & 1) ? 0xFF : 0x00;
      for (; length > 127; length -= 127) {
        out[0] = 0xFF;
        out[1] = value;
        out += 2;
      }
    }

    // The runs of two or more and the groups of singles tile the word from pixel 0, so
    // each one starts where the one before ends: one compress of the ends gives every
    // length. Each gets its code at one lane, a run at its end and a group at its start,
    // in the same order; a run going on into the next word is the last and has none. An
    // open group's count is put right later, one from before is never written here.
    const __m512i values = _mm512_movm_epi8(w);
    const uint64_t groupFrom = groupStarts | (beforeSingle & single & 1);
    const uint64_t groupEnds = single & ~(single >> 1);
    const __m512i ends = _mm512_maskz_compress_epi8(runEnds | groupEnds, after);
    const __m512i lengths = _mm512_sub_epi8(ends, _mm512_maskz_permutexvar_epi8(~uint64_t{1}, previous, ends));
    const __m512i codes = _mm512_maskz_expand_epi8(runEnds | groupFrom, lengths);
    __m512i first = _mm512_mask_add_epi8(values, runEnds, codes, codeBase);
    first = _mm512_mask_mov_epi8(first, groupStarts, codes);
    const uint64_t carriedEnd = e & (uint64_t{0} - e) & (uint64_t{0} - carried);
    first = _mm512_mask_mov_epi8(first, carriedEnd, _mm512_set1_epi8(static_cast<char>(0x80 + length)));

    // Each pixel's first and second byte side by side, the ones it gives packed.
    uint8_t* const wordOut = out;
    out = packPairs(out, first, values, e, twoBytes);

    // What goes on into the next word: the last run, and the last group.
    // A run ending at the last pixel leaves the next word to start afresh; a word here
    // with no start at all ends at its last pixel. A group at the end started in this
    // word, since no word but the last is all singles.
    runLength = 1 + static_cast<uint32_t>(std::countl_zero(s | 1));
    const uint32_t at = 63 - static_cast<uint32_t>(std::countl_zero(groupStarts | 1));
    const uint64_t below = (uint64_t{1} << at) - 1;
    uint8_t* const openCount = wordOut + std::popcount(e & below) + std::popcount(twoBytes & below);
    groupCount = (single >> 63) ? openCount : &scratch;
    groupStart = base + at;
    before = w >> 63;
    beforeSingle = single >> 63;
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
