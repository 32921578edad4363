// The CUT line coder against a plain pixel-by-pixel statement of its rules, on rows
// whose runs straddle byte and word boundaries and the 127-pixel code limits.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "formats/cut/cut_writer.h"
#include "formats/detail/cut_line.h"

namespace {

using Bytes = std::vector<uint8_t>;

bool pixel(const Bytes& row, uint32_t x) { return (row[x / 8] >> (7 - x % 8) & 1) != 0; }

Bytes modelLine(const Bytes& row, uint16_t width) {
  Bytes codes;
  std::size_t group = SIZE_MAX;
  for (uint32_t x = 0; x < width;) {
    uint32_t run = 1;
    while (x + run < width && pixel(row, x + run) == pixel(row, x)) ++run;
    const uint8_t value = pixel(row, x) ? 0xFF : 0x00;
    if (run == 1) {
      if (group == SIZE_MAX || codes[group] == 127) {
        group = codes.size();
        codes.push_back(0);
      }
      ++codes[group];
      codes.push_back(value);
    } else {
      group = SIZE_MAX;
      for (uint32_t left = run; left > 0;) {
        const uint32_t n = left > 127 ? 127 : left;
        codes.push_back(static_cast<uint8_t>(0x80 + n));
        codes.push_back(value);
        left -= n;
      }
    }
    x += run;
  }
  codes.push_back(0);
  Bytes line = {static_cast<uint8_t>(codes.size()), static_cast<uint8_t>(codes.size() >> 8)};
  line.insert(line.end(), codes.begin(), codes.end());
  return line;
}

struct RowCase {
  const char* name;
  uint16_t width;
  double flip;        // chance that a pixel differs from the one before
  bool wide = false;  // a row the wide coder takes (none of its runs or stretches over 127)
};

class CutLineModel : public testing::TestWithParam<RowCase> {};

TEST_P(CutLineModel, MatchesThePixelRules) {
  const RowCase& c = GetParam();
  std::mt19937 random(c.width);
  std::bernoulli_distribution flips(c.flip);
  for (int trial = 0; trial < 20; ++trial) {
    // Bits past the width are set at random too: the coder must not look at them.
    Bytes row((c.width + 7u) / 8u + 1);
    bool white = random() & 1;
    for (uint32_t x = 0; x < row.size() * 8; ++x) {
      if (flips(random)) white = !white;
      if (white) row[x / 8] = static_cast<uint8_t>(row[x / 8] | 0x80 >> (x % 8));
    }
    row.pop_back();
    const Bytes model = modelLine(row, c.width);
    Bytes line(tess::cutLineCapacity(c.width));
    line.resize(tess::encodeCutLine(row.data(), c.width, line.data()));
    ASSERT_EQ(line, model) << "trial " << trial;
    // Both coders, whichever of them encodeCutLine takes on this processor.
    line.assign(tess::cutLineCapacity(c.width), 0);
    line.resize(tess::detail::encodeCutLinePlain(row.data(), c.width, line.data()));
    ASSERT_EQ(line, model) << "plain, trial " << trial;
    if (!tess::detail::wideCutCoderAvailable()) continue;
    line.assign(tess::cutLineCapacity(c.width), 0);
    const std::size_t n = tess::detail::encodeCutLineWide(row.data(), c.width, line.data());
    if (c.wide) {
      ASSERT_NE(n, 0u) << "wide coder refused, trial " << trial;
    }
    if (n) {
      line.resize(n);
      ASSERT_EQ(line, model) << "wide, trial " << trial;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, CutLineModel,
                         testing::Values(RowCase{"OnePixel", 1, 0.5, true}, RowCase{"Noise63", 63, 0.5, true},
                                         RowCase{"Noise64", 64, 0.5, true}, RowCase{"Noise65", 65, 0.5, true},
                                         RowCase{"NoisePage", 1264, 0.5, true}, RowCase{"MostlySingles", 1001, 0.9},
                                         RowCase{"AllSingles", 700, 1.0}, RowCase{"Text", 1264, 0.05},
                                         RowCase{"LongRuns", 2000, 0.004}, RowCase{"Plain", 1264, 0.0},
                                         RowCase{"WidestRow", 65535, 0.01}, RowCase{"SinglesPage", 1264, 0.97},
                                         RowCase{"RunsNear127", 1264, 0.008}, RowCase{"Noise128", 128, 0.5, true},
                                         RowCase{"WidestWide", 8192, 0.5, true}, RowCase{"Noise8193", 8193, 0.5}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
