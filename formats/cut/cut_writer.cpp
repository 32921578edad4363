#include "formats/cut/cut_writer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>

#include "formats/cut/cut_layout.h"
#include "formats/detail/cut_line.h"

namespace tess {
namespace {

constexpr uint32_t maxCount = cut::maxCount;

// 64 pixels of the row from byte `at` on, pixel i of them in bit i; bytes past the
// row's end read as 0.
uint64_t pixelWord(const uint8_t* row, std::size_t at, std::size_t rowBytes) {
  uint64_t w;
  if (rowBytes - at >= 8) {
    std::memcpy(&w, row + at, 8);
  } else {
    uint8_t bytes[8] = {};
    std::memcpy(bytes, row + at, rowBytes - at);
    std::memcpy(&w, bytes, 8);
  }
  if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
  // The first pixel of a byte is its top bit.
  w = (w >> 1 & 0x5555555555555555u) | (w & 0x5555555555555555u) << 1;
  w = (w >> 2 & 0x3333333333333333u) | (w & 0x3333333333333333u) << 2;
  w = (w >> 4 & 0x0F0F0F0F0F0F0F0Fu) | (w & 0x0F0F0F0F0F0F0F0Fu) << 4;
  return w;
}

}  // namespace

// A line is a chain of runs of two or more pixels with stretches of single pixels
// between them. In a stretch every pixel differs from the one before, so its values
// alternate and go out eight at a time from a pattern; each run of two or more is one
// code. The pixel masks find both: a run start is a pixel that differs from the one
// before, and a pixel whose start bit differs from the next pixel's either begins a
// run of two or more or ends one, alternately.
std::size_t detail::encodeCutLinePlain(const uint8_t* row, uint16_t widthPixels, uint8_t* out) {
  const std::size_t capacity = cutLineCapacity(widthPixels);
  std::size_t n = 2;
  auto stretch = [&](uint32_t count, uint32_t white) {
    for (; count > maxCount; count -= maxCount) [[unlikely]] {
      out[n++] = static_cast<uint8_t>(maxCount);
      for (uint32_t i = 0; i < maxCount; ++i, white ^= 1) out[n++] = static_cast<uint8_t>(0u - white);
    }
    uint64_t pattern = 0xFF00FF00FF00FF00u ^ (uint64_t{0} - white);
    if constexpr (std::endian::native == std::endian::big) pattern = __builtin_bswap64(pattern);
    const std::size_t span = std::max<std::size_t>(8, (count + 7u) & ~7u);
    if (n + 1 + span <= capacity) [[likely]] {
      // An empty stretch writes a count and pattern that the next code overwrites.
      out[n] = static_cast<uint8_t>(count);
      std::size_t i = 0;
      do {
        std::memcpy(out + n + 1 + i, &pattern, 8);
        i += 8;
      } while (i < count);
      n += count + (count != 0);
    } else if (count != 0) {
      out[n++] = static_cast<uint8_t>(count);
      for (uint32_t i = 0; i < count; ++i, white ^= 1) out[n++] = static_cast<uint8_t>(0u - white);
    }
  };
  auto run = [&](uint32_t length, uint32_t white) {
    for (; length > maxCount; length -= maxCount) [[unlikely]] {
      out[n++] = static_cast<uint8_t>(cut::runCode + maxCount);
      out[n++] = static_cast<uint8_t>(0u - white);
    }
    out[n++] = static_cast<uint8_t>(cut::runCode + length);
    out[n++] = static_cast<uint8_t>(0u - white);
  };

  if (widthPixels > 0) {
    const std::size_t rowBytes = (widthPixels + 7u) / 8u;
    const std::size_t words = (widthPixels + 63u) / 64u;
    const uint32_t tail = widthPixels % 64u;
    // Run starts, the first pixel always one, and the end of the row as one more.
    std::array<uint64_t, (0xFFFFu + 63) / 64 + 1> marks;
    const uint64_t inRow = tail ? ~uint64_t{0} >> (64 - tail) : ~uint64_t{0};
    uint64_t before = (row[0] & 0x80) ? 0 : 1;
    for (std::size_t w = 0; w < words; ++w) {
      const uint64_t pixels = pixelWord(row, w * 8, rowBytes);
      marks[w] = pixels ^ (pixels << 1 | before);
      before = pixels >> 63;
    }
    marks[words - 1] &= inRow;
    marks[words] = 0;
    marks[widthPixels / 64u] |= uint64_t{1} << tail;
    // Begins and ends of the runs of two or more, in place.
    for (std::size_t w = 0; w < words; ++w) marks[w] ^= marks[w] >> 1 | marks[w + 1] << 63;
    marks[words - 1] &= inRow;

    std::size_t word = 0;
    uint64_t bits = marks[0];
    auto nextMark = [&](uint32_t& at) {
      while (bits == 0) {
        if (++word == words) return false;
        bits = marks[word];
      }
      at = static_cast<uint32_t>(word * 64 + static_cast<uint32_t>(std::countr_zero(bits)));
      bits &= bits - 1;
      return true;
    };
    uint32_t next = 0;                          // the first pixel not yet coded
    uint32_t white = (row[0] & 0x80) ? 1 : 0;  // its colour
    uint32_t begin = 0, end = 0;
    while (nextMark(begin) && nextMark(end)) {
      const uint32_t singles = begin - next;
      stretch(singles, white);
      const uint32_t runWhite = white ^ (singles & 1);
      run(end - begin + 1, runWhite);
      white = runWhite ^ 1;
      next = end + 1;
    }
    stretch(widthPixels - next, white);
  }
  out[n++] = 0;
  const std::size_t length = n - 2;
  out[0] = static_cast<uint8_t>(length);
  out[1] = static_cast<uint8_t>(length >> 8);
  return n;
}

std::size_t encodeCutLine(const uint8_t* row, uint16_t widthPixels, uint8_t* out) {
  if (widthPixels > 0 && detail::wideCutCoderPays(row, widthPixels))
    if (const std::size_t n = detail::encodeCutLineWide(row, widthPixels, out)) return n;
  return detail::encodeCutLinePlain(row, widthPixels, out);
}

bool encodeCutImage(const pc::Memory& memory, const PageRect& rect, ByteSink& out) {
  if (!fitsPage(rect)) return false;
  // Lines gather in one block that goes to the sink when the next line might not fit:
  // a few large writes instead of one a row.
  constexpr std::size_t blockSize = 16 * 1024;
  constexpr std::size_t lineCapacity = cutLineCapacity(page::width);
  static_assert(blockSize >= cut::headerBytes + lineCapacity);
  const std::unique_ptr<uint8_t[]> block(new uint8_t[blockSize]);
  const uint8_t header[cut::headerBytes] = {static_cast<uint8_t>(rect.widthPixels), static_cast<uint8_t>(rect.widthPixels >> 8),
                             static_cast<uint8_t>(rect.rows), static_cast<uint8_t>(rect.rows >> 8), 0, 0};
  std::memcpy(block.get(), header, sizeof header);
  std::size_t used = sizeof header;
  PageRowSource source(memory, rect);
  std::array<uint8_t, page::bytesPerRow> row;
  for (uint16_t i = 0; i < rect.rows; ++i) {
    if (blockSize - used < lineCapacity) {
      if (!out.writeAll(block.get(), used)) return false;
      used = 0;
    }
    source.readRow(row.data());
    used += encodeCutLine(row.data(), rect.widthPixels, block.get() + used);
  }
  return out.writeAll(block.get(), used);
}

}  // namespace tess
