// Broken pictures: every reader says what is wrong in one line, the same words the
// converter and the editor's --open print after the file's name, and reads nothing
// outside the file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/readers.h"
#include "support/test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A 128-byte PCX header: one plane line of `lineBytes` bytes per row.
Bytes pcxHeader(uint8_t bitsPerPixel, uint8_t planes, uint16_t width, uint16_t height, uint16_t lineBytes) {
  Bytes h(128, 0);
  h[0] = 0x0A;
  h[1] = 5;
  h[2] = 1;
  h[3] = bitsPerPixel;
  h[8] = static_cast<uint8_t>(width - 1);
  h[9] = static_cast<uint8_t>((width - 1) >> 8);
  h[10] = static_cast<uint8_t>(height - 1);
  h[11] = static_cast<uint8_t>((height - 1) >> 8);
  h[65] = planes;
  h[66] = static_cast<uint8_t>(lineBytes);
  h[67] = static_cast<uint8_t>(lineBytes >> 8);
  return h;
}

// A GEM IMG header of big-endian words.
Bytes imgHeader(uint16_t planes, uint16_t patternLength, uint16_t width, uint16_t height) {
  const uint16_t words[8] = {1, 8, planes, patternLength, 85, 85, width, height};
  Bytes h;
  for (uint16_t w : words) {
    h.push_back(static_cast<uint8_t>(w >> 8));
    h.push_back(static_cast<uint8_t>(w));
  }
  return h;
}

// The OCR header (16 KB, the signature first) and row records.
Bytes ocr(const Bytes& records) {
  Bytes out(16384, 0);
  const std::string signature = "MS-200";
  std::copy(signature.begin(), signature.end(), out.begin());
  out.insert(out.end(), records.begin(), records.end());
  return out;
}

Bytes mspHeader(const char* signature, uint16_t width, uint16_t height) {
  Bytes h(32, 0);
  std::copy(signature, signature + 4, h.begin());
  h[4] = static_cast<uint8_t>(width);
  h[5] = static_cast<uint8_t>(width >> 8);
  h[6] = static_cast<uint8_t>(height);
  h[7] = static_cast<uint8_t>(height >> 8);
  return h;
}

struct FailureCase {
  const char* label;
  Bytes bytes;
  std::string reason;  // the whole reason, or its start when `prefix`
  bool prefix = false;
};

class BrokenPictures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(BrokenPictures, SayWhatIsWrong) {
  const FailureCase& c = GetParam();
  const sys::Result<std::vector<formats::Picture>> read = formats::readPictures(std::span<const uint8_t>(c.bytes));
  ASSERT_FALSE(read) << "read " << read->size() << " pages";
  if (c.prefix)
    EXPECT_EQ(read.error().rfind(c.reason, 0), 0u) << read.error();
  else
    EXPECT_EQ(read.error(), c.reason);
}

const FailureCase failureCases[] = {
    {"nothing", {}, formats::unknownFormatMessage},
    {"unknownBytes", text("xyz"), formats::unknownFormatMessage},
    // netpbm
    {"pnmSampleAboveTheMaximum", text("P2\n3 1\n4\n1 9 2\n"), "a netpbm sample is above the maximum value"},
    {"pnmRawRowsMissing", text("P4\n8 2\n\x01"), "the picture data end early"},
    {"pnmPlainBitNotADigit", text("P1\n2 1\n0 x"), "broken plain PBM data"},
    {"pnmPlainBitsEndEarly", text("P1\n3 1\n0 1"), "the picture data end early"},
    {"pnmMaximumOutOfRange", text("P5\n2 2\n70000\n"), "the netpbm maximum value is out of range"},
    {"pnmNoWidth", text("P5\n# comment\nx 2 255\n"), "broken netpbm header"},
    {"pnmZeroWidth", text("P5 0 2 255\n"), "the picture size 0 x 2 is out of range"},
    {"pnmNoBlankAfterTheHeader", text("P5 1 1 255"), "broken netpbm header"},
    // PCX
    {"pcxTwoBitsPerPixel", pcxHeader(2, 1, 8, 1, 1), "unsupported PCX: 2 bits per pixel in 1 planes"},
    {"pcxPlaneLinesTooShort", pcxHeader(1, 1, 16, 1, 1), "broken PCX header: the plane lines are too short"},
    {"pcxRowsMissing", pcxHeader(1, 1, 8, 100, 1), "the file ends early"},
    {"pcxLastRunMissing", concat({pcxHeader(1, 1, 8, 64, 1), Bytes(4, 0xC1)}), "the file ends early"},
    // IMG
    {"imgTwoPlanes", imgHeader(2, 2, 8, 1), "unsupported IMG: 2 planes (only one-plane line art)"},
    {"imgBadRowRepeat", concat({imgHeader(1, 2, 8, 1), Bytes{0x00, 0x00, 0xFE, 0x02}}),
     "broken IMG data: a bad row repeat"},
    {"imgRowsMissing", concat({imgHeader(1, 2, 8, 2), Bytes{0x80, 0x01, 0x00}}), "the file ends early"},
    {"imgLiteralPastTheEnd", concat({imgHeader(1, 2, 16, 1), Bytes{0x80, 0x02, 0x00}}), "the file ends early"},
    // OCR
    {"ocrRowsOfTwoLengths", ocr({0, 0, 1, 0xAA, 0, 0, 2, 0x55, 0x55, 0xFF, 0xFF, 0xFF}),
     "the rows of the OCR file differ in length"},
    {"ocrBrokenRecord", ocr({1, 0, 1, 0xAA}), "broken OCR row record"},
    {"ocrNoEndRecord", ocr({0, 0, 1, 0xAA}), "the file ends early"},
    {"ocrRowPastTheEnd", ocr({0, 0, 4, 0xAA}), "the file ends early"},
    {"ocrNoRows", ocr({0xFF, 0xFF, 0xFF}), "the picture size 0 x 0 is out of range"},
    // MSP
    {"mspPlainRowsMissing", concat({mspHeader("DanM", 8, 4), Bytes(3, 0)}), "the file ends early"},
    {"mspRowTableMissing", concat({mspHeader("LinS", 8, 4), Bytes(7, 0)}), "the file ends early"},
    {"mspEncodedRowPastTheEnd", concat({mspHeader("LinS", 8, 1), Bytes{5, 0}, Bytes{0}}), "the file ends early"},
    // PNG and TIFF, by libpng and libtiff
    {"pngCutShort", text("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR"), "broken PNG: ", true},
    {"tiffWithoutADirectory", text(std::string("II*\0\x08\0\0\0", 8)), "broken TIFF", true},
};

INSTANTIATE_TEST_SUITE_P(Readers, BrokenPictures, ::testing::ValuesIn(failureCases),
                         testing_support::labelOf<FailureCase>);

// A CUT file has no signature, so its reader is asked directly.
struct CutCase {
  const char* label;
  Bytes bytes;
  const char* reason;
};

class BrokenCut : public ::testing::TestWithParam<CutCase> {};

TEST_P(BrokenCut, SaysWhatIsWrong) {
  const sys::Result<formats::Picture> read = formats::readCut(GetParam().bytes);
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error(), GetParam().reason);
}

const CutCase cutCases[] = {
    {"headerCutShort", {2, 0, 1}, "the file ends early"},
    {"noLines", {2, 0, 1, 0, 0, 0}, "the file ends early"},
    {"lineLongerThanTheWidth", {2, 0, 1, 0, 0, 0, 3, 0, 0x83, 0xFF, 0}, "a CUT line is longer than the picture is wide"},
    {"lineLengthPastTheEnd", {2, 0, 1, 0, 0, 0, 9, 0, 0x82}, "the file ends early"},
    {"lineWithoutItsEnd", {2, 0, 1, 0, 0, 0, 2, 0, 0x82, 0xFF, 0}, "the file ends early"},
    {"zeroHeight", {2, 0, 0, 0, 0, 0}, "the picture size 2 x 0 is out of range"},
};

INSTANTIATE_TEST_SUITE_P(Lines, BrokenCut, ::testing::ValuesIn(cutCases), testing_support::labelOf<CutCase>);

}  // namespace
