// Byte-exact output of the six writers, from hand-made expectations.
#include <functional>

#include "formats/cut/cut_writer.h"
#include "formats/img/img_writer.h"
#include "formats/msp/msp_writer.h"
#include "formats/ocr/ocr_writer.h"
#include "formats/page_fixture.h"
#include "formats/pcx/pcx_writer.h"
#include "formats/tiff/tiff_writer.h"

namespace files_test {
namespace {

using tess::ByteSink;
using tess::MemorySink;
using tess::PageRect;
using Bytes = std::vector<uint8_t>;
using Encoder = std::function<bool(const pc::Memory&, const PageRect&, ByteSink&)>;

const Encoder encodeTiff = [](const pc::Memory& m, const PageRect& r, ByteSink& s) {
  return tess::encodeTiffImage(m, r, 0, s);
};
const Encoder encodePcxVga = [](const pc::Memory& m, const PageRect& r, ByteSink& s) {
  return tess::encodePcxImage(m, r, tess::adapterVga, s);
};
const Encoder encodeCut = tess::encodeCutImage;
const Encoder encodeImg = tess::encodeImgImage;
const Encoder encodeOcr = tess::encodeOcrImage;
const Encoder encodeMsp = tess::encodeMspImage;

class WriterTest : public ::testing::Test {
 protected:
  WriterTest() { page.fill(0xFF); }
  // 16 x 2 pixels at byte column 3 of rows 413 and 414, across the first bank change:
  //   FF 0F  eight white, four black, four white
  //   A5 00  W B W B B W B W, then eight black
  PageRect smallRect() {
    memory.write8(page.byteAddress(413, 3), 0xFF);
    memory.write8(page.byteAddress(413, 4), 0x0F);
    memory.write8(page.byteAddress(414, 3), 0xA5);
    memory.write8(page.byteAddress(414, 4), 0x00);
    return {page.address(413, 3), 16, 2};
  }
  PageRect wholePage() const { return {page.address(0, 0), 1264, 1242}; }
  Bytes encode(const Encoder& e, const PageRect& r) {
    MemorySink sink;
    EXPECT_TRUE(e(memory, r, sink));
    return sink.bytes();
  }

  pc::Memory memory;
  tess::WorkMemory work = testWorkMemory();
  Page page{memory, work};
};

// ---- one small rectangle, every byte

struct GoldenCase {
  const char* label;
  Encoder encoder;
  Bytes expected;
};

Bytes tiffSmall() {
  Bytes b = {
      0x49, 0x49, 0x2A, 0x00, 0x08, 0x00, 0x00, 0x00,  // "II", 42, directory at 8
      0x13, 0x00,                                      // 19 entries
      // tag     type        count                   value
      0xFF, 0x00, 0x03, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,  // 255 SubfileType 1
      0x00, 0x01, 0x03, 0x00, 0x01, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00,  // 256 width 16
      0x01, 0x01, 0x03, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00,  // 257 rows 2
      0x02, 0x01, 0x03, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,  // 258 bits 1
      0x03, 0x01, 0x03, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,  // 259 no compression
      0x06, 0x01, 0x03, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,  // 262 0 is black
      0x07, 0x01, 0x03, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,  // 263 thresholding
      0x0A, 0x01, 0x03, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,  // 266 fill order
      0x11, 0x01, 0x04, 0x00, 0x02, 0x00, 0x00, 0x00, 0xF2, 0x00, 0x00, 0x00,  // 273 offsets at 242
      0x12, 0x01, 0x03, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,  // 274 orientation
      0x15, 0x01, 0x03, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,  // 277 samples 1
      0x16, 0x01, 0x04, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,  // 278 rows per strip 1
      0x17, 0x01, 0x04, 0x00, 0x02, 0x00, 0x00, 0x00, 0xFA, 0x00, 0x00, 0x00,  // 279 counts at 250
      0x18, 0x01, 0x03, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 280 min 0
      0x19, 0x01, 0x03, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,  // 281 max 1
      0x1A, 0x01, 0x05, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x01, 0x00, 0x00,  // 282 x resolution at 258
      0x1B, 0x01, 0x05, 0x00, 0x01, 0x00, 0x00, 0x00, 0x0A, 0x01, 0x00, 0x00,  // 283 y resolution at 266
      0x1C, 0x01, 0x03, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,  // 284 planar 1
      0x1D, 0x01, 0x03, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 285 carried value 0
      0x00, 0x00, 0x00, 0x00,                                                  // no next directory
      0x12, 0x01, 0x00, 0x00, 0x14, 0x01, 0x00, 0x00,                          // strips at 274, 276
      0x02, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00,                          // 2 bytes each
      0x2C, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,                          // 300 / 1
      0x2C, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,                          // 300 / 1
      0xFF, 0x0F, 0xA5, 0x00,                                                  // the rows
  };
  return b;
}

Bytes pcxSmallVga() {
  Bytes b = {0x0A, 0x05, 0x01, 0x01,  // PCX, version 5, run-length, 1 bit
             0x00, 0x00, 0x00, 0x00,  // left, top
             0x0F, 0x00, 0x01, 0x00,  // right 15, bottom 1
             0x4B, 0x00, 0x4B, 0x00,  // 75 x 75 dpi
             // the EGA palette
             0x00, 0x00, 0x00, 0x00, 0x00, 0xAA, 0x00, 0xAA, 0x00, 0x00, 0xAA, 0xAA, 0xAA, 0x00, 0x00, 0xAA,
             0x00, 0xAA, 0xAA, 0xAA, 0x00, 0xAA, 0xAA, 0xAA, 0x55, 0x55, 0x55, 0x55, 0x55, 0xFF, 0x55, 0xFF,
             0x55, 0x55, 0xFF, 0xFF, 0xFF, 0x55, 0x55, 0xFF, 0x55, 0xFF, 0xFF, 0xFF, 0x55, 0xFF, 0xFF, 0xFF,
             0x00, 0x04,              // reserved, four planes
             0x02, 0x00,              // 2 bytes per plane line
             0x09, 0x00,              // the screen code of VGA
             0x02, 0x00};             // 2 rows
  b.resize(128, 0x00);
  for (int plane = 0; plane < 4; ++plane) b.insert(b.end(), {0xC1, 0xFF, 0x0F});  // FF needs a count
  for (int plane = 0; plane < 4; ++plane) b.insert(b.end(), {0xA5, 0x00});
  return b;
}

Bytes ocrSmall() {
  Bytes b(16384, 0x00);
  const char id[] = "MS-200";
  std::copy(id, id + 6, b.begin());
  b[32] = b[33] = 0xFF;
  b.insert(b.end(), {0x00, 0x00, 0x02, 0x00, 0xF0});  // complemented rows: 1 is black
  b.insert(b.end(), {0x00, 0x00, 0x02, 0x5A, 0xFF});
  b.insert(b.end(), {0xFF, 0xFF, 0xFF});
  return b;
}

const GoldenCase kGolden[] = {
    {"Tiff", encodeTiff, tiffSmall()},
    {"Cut", encodeCut,
     {0x10, 0x00, 0x02, 0x00, 0x00, 0x00,                    // 16 x 2
      0x07, 0x00, 0x88, 0xFF, 0x84, 0x00, 0x84, 0xFF, 0x00,  // 8 white, 4 black, 4 white
      0x0D, 0x00,                                            // then W B W, BB, W B W, 8 black:
      0x03, 0xFF, 0x00, 0xFF, 0x82, 0x00, 0x03, 0xFF, 0x00, 0xFF, 0x88, 0x00, 0x00}},
    {"Img", encodeImg,
     {0x00, 0x01, 0x00, 0x08, 0x00, 0x01, 0x00, 0x02,  // version, 8 words, 1 plane, pattern 2
      0x10, 0x00, 0x02, 0x00,                          // size, low byte first
      0x00, 0x10, 0x00, 0x02,                          // size, high byte first
      0x80, 0x02, 0x00, 0xF0,                          // bit strings, complemented
      0x80, 0x02, 0x5A, 0xFF}},
    {"PcxVga", encodePcxVga, pcxSmallVga()},
    {"Ocr", encodeOcr, ocrSmall()},
    {"Msp", encodeMsp,
     {0x44, 0x61, 0x6E, 0x4D, 0x10, 0x00, 0x02, 0x00,  // "DanM", 16 x 2
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  //
      0x38, 0x2C,                                      // 44^6E^10^02, 61^4D^00^00
      0, 0, 0, 0, 0, 0,                                //
      0xFF, 0x0F, 0xA5, 0x00}},
};

class GoldenBytesTest : public WriterTest, public ::testing::WithParamInterface<GoldenCase> {};

TEST_P(GoldenBytesTest, SmallRectangleAcrossABank) {
  const auto& c = GetParam();
  EXPECT_EQ(encode(c.encoder, smallRect()), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Formats, GoldenBytesTest, ::testing::ValuesIn(kGolden), labelOf<GoldenCase>);

// ---- the whole page

struct WholePageCase {
  const char* label;
  Encoder encoder;
  size_t size;  // 0: not checked
  size_t at;
  Bytes bytes;  // expected at `at`
};

Bytes cutWhiteLine() {
  Bytes b = {0x15, 0x00};
  for (int i = 0; i < 9; ++i) b.insert(b.end(), {0xFF, 0xFF});  // 9 x 127 pixels
  b.insert(b.end(), {0xF9, 0xFF, 0x00});                          // 121 more
  return b;
}

Bytes imgWhiteRecord() {
  Bytes b = {0x80, 0x9E};
  b.resize(2 + 158, 0x00);
  return b;
}

const WholePageCase kWholePage[] = {
    {"TiffSize", encodeTiff, 10194 + 1242 * 158, 10194 - 16, {0x2C, 0x01, 0, 0, 1, 0, 0, 0}},
    {"CutHeader", encodeCut, 0, 0, {0xF0, 0x04, 0xDA, 0x04, 0x00, 0x00}},
    {"CutWhiteRow", encodeCut, 6 + 1242 * 23, 6, cutWhiteLine()},
    {"ImgRow", encodeImg, 16 + 1242 * 160, 16, imgWhiteRecord()},
    {"OcrSize", encodeOcr, 216349, 216346, {0xFF, 0xFF, 0xFF}},
    {"MspHeader", encodeMsp, 32 + 1242 * 158, 0, {0x44, 0x61, 0x6E, 0x4D, 0xF0, 0x04, 0xDA, 0x04}},
    {"MspChecksum", encodeMsp, 0, 24, {0x00, 0x2C}},
};

class WholePageTest : public WriterTest, public ::testing::WithParamInterface<WholePageCase> {};

TEST_P(WholePageTest, WhitePage) {
  const auto& c = GetParam();
  const Bytes out = encode(c.encoder, wholePage());
  if (c.size) {
    EXPECT_EQ(out.size(), c.size);
  }
  ASSERT_GE(out.size(), c.at + c.bytes.size());
  EXPECT_EQ(Bytes(out.begin() + static_cast<long>(c.at), out.begin() + static_cast<long>(c.at + c.bytes.size())),
            c.bytes);
}

INSTANTIATE_TEST_SUITE_P(Formats, WholePageTest, ::testing::ValuesIn(kWholePage), labelOf<WholePageCase>);

// ---- run-length rules

// Pixels as '.' white and '#' black, with "N*" repeating the next character N times.
Bytes rowOf(std::string_view pattern, uint16_t& width) {
  std::string pixels;
  for (size_t i = 0; i < pattern.size(); ++i) {
    size_t n = 0;
    while (std::isdigit(static_cast<unsigned char>(pattern[i]))) n = n * 10 + (pattern[i++] - '0');
    if (pattern[i] == '*') ++i;
    pixels.append(n ? n : 1, pattern[i]);
  }
  width = static_cast<uint16_t>(pixels.size());
  Bytes row((pixels.size() + 7) / 8, 0xFF);
  for (size_t x = 0; x < pixels.size(); ++x)
    if (pixels[x] == '#') row[x / 8] = static_cast<uint8_t>(row[x / 8] & ~(0x80 >> (x % 8)));
  return row;
}

struct CutLineCase {
  const char* label;
  std::string pixels;
  Bytes codes;  // after the length word, before the final 0
};

// 127 single pixels, alternating from white, and their literal group.
std::string alternating127() {
  std::string p;
  for (int i = 0; i < 127; ++i) p += i % 2 ? '#' : '.';
  return p;
}
Bytes fullGroup() {
  Bytes b = {127};
  for (int i = 0; i < 127; ++i) b.push_back(i % 2 ? 0x00 : 0xFF);
  return b;
}
Bytes concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A whole page row where every single pixel follows a run: "..#" over and over, and a
// last white pixel, the longest line a page row can give.
std::string costliestRow() {
  std::string p;
  for (int i = 0; i < 421; ++i) p += "..#";
  return p + ".";
}
Bytes costliestCodes() {
  Bytes b;
  for (int i = 0; i < 420; ++i) b.insert(b.end(), {0x82, 0xFF, 0x01, 0x00});
  return concat(b, {0x82, 0xFF, 0x02, 0x00, 0xFF});
}

const CutLineCase kCutLines[] = {
    {"LongRunThenOthers", "128*#.#..", {0xFF, 0x00, 0x81, 0x00, 0x02, 0xFF, 0x00, 0x82, 0xFF}},
    {"RunOfExactly127", "127*.8*#", {0xFF, 0xFF, 0x88, 0x00}},
    {"SingleLastPixel", "7*.#", {0x87, 0xFF, 0x01, 0x00}},
    {"RunClosesGroup", ".#..#", {0x02, 0xFF, 0x00, 0x82, 0xFF, 0x01, 0x00}},
    {"FullGroupThenRun", alternating127() + "##", concat(fullGroup(), {0x82, 0x00})},
    {"FullGroupThenSingles", alternating127() + "#.", concat(fullGroup(), {0x02, 0x00, 0xFF})},
    {"CostliestPageRow", costliestRow(), costliestCodes()},
};

class CutLineTest : public ::testing::TestWithParam<CutLineCase> {};

TEST_P(CutLineTest, Codes) {
  const auto& c = GetParam();
  uint16_t width = 0;
  const Bytes row = rowOf(c.pixels, width);
  Bytes line(tess::cutLineCapacity(width));
  line.resize(tess::encodeCutLine(row.data(), width, line.data()));
  const size_t length = c.codes.size() + 1;
  Bytes expected = {static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8)};
  expected = concat(concat(expected, c.codes), {0x00});
  EXPECT_EQ(line, expected);
}

INSTANTIATE_TEST_SUITE_P(Rules, CutLineTest, ::testing::ValuesIn(kCutLines), labelOf<CutLineCase>);

// A whole page of noise gives far more bytes than one write takes at a time: the file
// is still the header and every row's line in order, and a disk that fills up halfway
// is still told.
TEST_F(WriterTest, CutNoisePageIsHeaderAndLines) {
  page.scramble();
  const PageRect r = wholePage();
  Bytes expected = {0xF0, 0x04, 0xDA, 0x04, 0x00, 0x00};
  tess::PageRowSource rows(memory, r);
  Bytes row(r.rowBytes()), line(tess::cutLineCapacity(r.widthPixels));
  for (uint16_t y = 0; y < r.rows; ++y) {
    rows.readRow(row.data());
    const size_t n = tess::encodeCutLine(row.data(), r.widthPixels, line.data());
    expected.insert(expected.end(), line.begin(), line.begin() + static_cast<long>(n));
  }
  EXPECT_EQ(encode(encodeCut, r), expected);
  MemorySink half(expected.size() / 2);
  EXPECT_FALSE(encodeCut(memory, r, half));
  EXPECT_EQ(half.bytes(), Bytes(expected.begin(), expected.begin() + static_cast<long>(expected.size() / 2)));
}

struct PcxLineCase {
  const char* label;
  Bytes in, out;
};

Bytes repeat(uint8_t v, size_t n) { return Bytes(n, v); }

const PcxLineCase kPcxLines[] = {
    {"SingleLowByteAsIs", {0x3F, 0xBF}, {0x3F, 0xBF}},
    {"SingleHighByteCounted", {0xC0, 0x00}, {0xC1, 0xC0, 0x00}},
    {"PairCounted", {0x12, 0x12}, {0xC2, 0x12}},
    {"RunsStopAt63", repeat(0x00, 64), {0xFF, 0x00, 0x00}},
    {"TwoFullRuns", repeat(0xFF, 126), {0xFF, 0xFF, 0xFF, 0xFF}},
};

class PcxLineTest : public ::testing::TestWithParam<PcxLineCase> {};

TEST_P(PcxLineTest, Runs) {
  const auto& c = GetParam();
  Bytes out(2 * c.in.size());
  out.resize(tess::encodePcxLine(c.in.data(), c.in.size(), out.data()));
  EXPECT_EQ(out, c.out);
}

INSTANTIATE_TEST_SUITE_P(Rules, PcxLineTest, ::testing::ValuesIn(kPcxLines), labelOf<PcxLineCase>);

// ---- the PCX header follows the adapter

struct PcxHeaderCase {
  const char* label;
  uint16_t adapter;
  uint8_t version, planes, screenCode;
  bool egaPalette;
};

const PcxHeaderCase kPcxHeaders[] = {
    {"Ega", tess::adapterEga, 5, 4, 9, true},
    {"Vga", tess::adapterVga, 5, 4, 9, true},
    {"Cga", tess::adapterCga, 5, 1, 5, false},
    {"Hercules", tess::adapterHercules, 2, 1, 18, false},
};

class PcxHeaderTest : public ::testing::TestWithParam<PcxHeaderCase> {};

TEST_P(PcxHeaderTest, Fields) {
  const auto& c = GetParam();
  const auto h = tess::pcxHeader(c.adapter, 1263, 1241);
  EXPECT_EQ(h[1], c.version);
  EXPECT_EQ(h[65], c.planes);
  EXPECT_EQ(h[68], c.screenCode);
  EXPECT_EQ(h[66] | h[67] << 8, 158);
  EXPECT_EQ(h[70] | h[71] << 8, 1242);
  EXPECT_EQ(h[8] | h[9] << 8, 1263);
  EXPECT_EQ(Bytes(h.begin() + 16, h.begin() + 19), Bytes(3, 0x00));  // entry 0 is black
  if (c.egaPalette) {
    EXPECT_EQ(Bytes(h.begin() + 19, h.begin() + 22), (Bytes{0x00, 0x00, 0xAA}));
    EXPECT_EQ(Bytes(h.begin() + 61, h.begin() + 64), (Bytes{0xFF, 0xFF, 0xFF}));
  } else {
    EXPECT_EQ(Bytes(h.begin() + 19, h.begin() + 64), Bytes(45, 0xFF));
  }
}

INSTANTIATE_TEST_SUITE_P(Adapters, PcxHeaderTest, ::testing::ValuesIn(kPcxHeaders), labelOf<PcxHeaderCase>);

// ---- TIFF layout for other sizes

struct TiffLayoutCase {
  const char* label;
  uint16_t width, rows;
  uint32_t pageTag;
  uint32_t headerBytes, fileBytes, stripsField, countsField, xRes, yRes;
};

const TiffLayoutCase kTiffLayouts[] = {
    {"WholePage", 1264, 1242, 0, 10194, 206430, 242, 242 + 4 * 1242, 242 + 8 * 1242, 250 + 8 * 1242},
    {"SubImage64x10", 64, 10, 0, 338, 418, 242, 282, 322, 330},
    {"OneRowHoldsStripInField", 160, 1, 0, 266, 286, 266, 20, 250, 258},
    {"CarriedValue", 8, 2, 0x00000005, 274, 276, 242, 250, 258, 266},
    {"CarriedValueAll32Bits", 8, 2, 0x89ABCDEF, 274, 276, 242, 250, 258, 266},
};

uint32_t le32(const Bytes& b, size_t at) { return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t{b[at + 3]} << 24; }
// The value field of directory entry i.
uint32_t field(const Bytes& b, int i) { return le32(b, 10 + 12 * i + 8); }

class TiffLayoutTest : public WriterTest, public ::testing::WithParamInterface<TiffLayoutCase> {};

TEST_P(TiffLayoutTest, Fields) {
  const auto& c = GetParam();
  MemorySink sink;
  ASSERT_TRUE(tess::encodeTiffImage(memory, {page.address(0, 0), c.width, c.rows}, c.pageTag, sink));
  const Bytes& b = sink.bytes();
  ASSERT_EQ(b.size(), c.fileBytes);
  EXPECT_EQ(tess::tiffHeaderBytes(c.rows), c.headerBytes);
  EXPECT_EQ(field(b, 1), c.width);
  EXPECT_EQ(field(b, 2), c.rows);
  EXPECT_EQ(field(b, 8), c.stripsField);
  EXPECT_EQ(field(b, 12), c.countsField);
  EXPECT_EQ(field(b, 15), c.xRes);
  EXPECT_EQ(field(b, 16), c.yRes);
  EXPECT_EQ(field(b, 18), c.pageTag);
  for (uint32_t i = 0; i < c.rows; ++i) {
    EXPECT_EQ(le32(b, 242 + 4 * i), c.headerBytes + i * (c.width / 8u)) << i;
    EXPECT_EQ(le32(b, 242 + 4 * c.rows + 4 * i), c.width / 8u) << i;
  }
  EXPECT_EQ(le32(b, c.xRes), 300u);
  EXPECT_EQ(le32(b, c.yRes + 4), 1u);
}

INSTANTIATE_TEST_SUITE_P(Sizes, TiffLayoutTest, ::testing::ValuesIn(kTiffLayouts), labelOf<TiffLayoutCase>);

// ---- short writes

struct ShortWriteCase {
  const char* label;
  Encoder encoder;
};

const ShortWriteCase kShortWrites[] = {
    {"Tiff", encodeTiff}, {"Cut", encodeCut}, {"Img", encodeImg},
    {"Pcx", encodePcxVga}, {"Ocr", encodeOcr}, {"Msp", encodeMsp},
};

class ShortWriteTest : public WriterTest, public ::testing::WithParamInterface<ShortWriteCase> {};

// Wherever the disk fills up, in the header, in the rows or in the last bytes, the
// writer says so.
TEST_P(ShortWriteTest, AnyShortWriteFails) {
  const auto& c = GetParam();
  page.scramble();
  const PageRect r{page.address(400, 10), 320, 30};
  const size_t full = encode(c.encoder, r).size();
  for (size_t capacity : {size_t{0}, size_t{5}, full / 2, full - 1}) {
    MemorySink sink(capacity);
    EXPECT_FALSE(c.encoder(memory, r, sink)) << capacity;
    EXPECT_EQ(sink.bytes().size(), capacity);
  }
  MemorySink exact(full);
  EXPECT_TRUE(c.encoder(memory, r, exact));
}

// A rectangle no page holds is refused before anything is written.
TEST_P(ShortWriteTest, RefusesRectanglesNoPageHolds) {
  const auto& c = GetParam();
  for (const PageRect& r : {PageRect{page.address(0, 0), 0, 10}, PageRect{page.address(0, 0), 12, 10},
                            PageRect{page.address(0, 0), 1272, 10}, PageRect{page.address(0, 0), 64, 0},
                            PageRect{page.address(0, 0), 64, 1243}}) {
    MemorySink sink;
    EXPECT_FALSE(c.encoder(memory, r, sink)) << r.widthPixels << "x" << r.rows;
    EXPECT_TRUE(sink.bytes().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, ShortWriteTest, ::testing::ValuesIn(kShortWrites), labelOf<ShortWriteCase>);

}  // namespace
}  // namespace files_test
