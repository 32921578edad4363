// The PCX line coder against a plain byte-by-byte statement of its rules, on lines
// whose runs straddle the wide coder's 64-byte steps and the 63-byte run limit.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "formats/detail/pcx_line.h"
#include "formats/pcx/pcx_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes pcxModelLine(const Bytes& in) {
  Bytes out;
  for (std::size_t i = 0; i < in.size();) {
    std::size_t run = 1;
    while (i + run < in.size() && run < 63 && in[i + run] == in[i]) ++run;
    if (run > 1 || in[i] >= 0xC0) out.push_back(static_cast<uint8_t>(0xC0 + run));
    out.push_back(in[i]);
    i += run;
  }
  return out;
}

struct PcxRowCase {
  const char* name;
  std::size_t length;
  double repeat;  // chance that a byte is the one before
  unsigned lowest, values;  // other bytes drawn from `values` bytes from `lowest` on
};

void PrintTo(const PcxRowCase& c, std::ostream* os) { *os << c.name; }

class PcxLineModel : public testing::TestWithParam<PcxRowCase> {};

TEST_P(PcxLineModel, MatchesTheByteRules) {
  const PcxRowCase& c = GetParam();
  std::mt19937 random(static_cast<unsigned>(c.length));
  std::bernoulli_distribution repeats(c.repeat);
  for (int trial = 0; trial < 20; ++trial) {
    // One byte more than the line, equal to its last: a coder that looked past the line
    // would run on into it.
    Bytes in(c.length + 1);
    for (std::size_t i = 0; i < in.size(); ++i)
      in[i] = i > 0 && repeats(random) ? in[i - 1] : static_cast<uint8_t>(c.lowest + random() % c.values);
    in.back() = static_cast<uint8_t>(in.size() > 1 ? in[in.size() - 2] : 0);
    const Bytes past(in.begin(), in.end());
    in.pop_back();
    const Bytes model = pcxModelLine(in);
    Bytes out(2 * in.size());
    out.resize(tess::encodePcxLine(past.data(), in.size(), out.data()));
    ASSERT_EQ(out, model) << "trial " << trial;
    out.assign(2 * in.size(), 0);
    out.resize(tess::detail::encodePcxLinePlain(past.data(), in.size(), out.data()));
    ASSERT_EQ(out, model) << "plain, trial " << trial;
    if (!tess::detail::widePcxCoderAvailable()) continue;
    // Exactly the line's room: the wide coder writes nothing past it.
    Bytes room(model.size() + 64, 0xAA);
    ASSERT_EQ(tess::detail::encodePcxLineWide(past.data(), in.size(), room.data()), model.size()) << trial;
    EXPECT_EQ(Bytes(room.begin(), room.begin() + static_cast<long>(model.size())), model) << "wide, trial " << trial;
    EXPECT_EQ(Bytes(room.begin() + static_cast<long>(model.size()), room.end()), Bytes(64, 0xAA)) << trial;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, PcxLineModel,
    testing::Values(PcxRowCase{"OneByte", 1, 0.0, 0, 256}, PcxRowCase{"NoisePageRow", 158, 0.0, 0, 256},
                    PcxRowCase{"Noise63", 63, 0.05, 0, 256}, PcxRowCase{"Noise64", 64, 0.05, 0, 256},
                    PcxRowCase{"Noise65", 65, 0.05, 0, 256}, PcxRowCase{"ShortRuns", 1000, 0.3, 0, 256},
                    PcxRowCase{"RunsNear63", 1000, 0.98, 0, 256}, PcxRowCase{"AllOneByte", 300, 1.0, 0, 256},
                    PcxRowCase{"FewValues", 500, 0.0, 0xBE, 4}, PcxRowCase{"AllCounted", 200, 0.1, 0xC0, 64},
                    PcxRowCase{"TextRow", 158, 0.9, 0, 256}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
