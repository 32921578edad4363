#include <gtest/gtest.h>
#include <png.h>
#include <tiffio.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "formats/png/png_writer.h"
#include "host/scan/scan_lineart.h"
#include "host/scan/scan_sources.h"
#include "support/test_support.h"

namespace {

// The scan source a spec names, which must be made.
std::shared_ptr<pc::ScanSource> sourceOf(const std::string& spec, std::optional<int> threshold,
                                         int headPixels) {
  sys::Result<std::shared_ptr<pc::ScanSource>> made = host::makeScanSource(spec, threshold, headPixels);
  EXPECT_TRUE(made) << spec << ": " << made.error();
  return made ? *made : nullptr;
}

namespace fs = std::filesystem;
using testing_support::TempDir;

// ---- pictures written for the tests ----

// A grey picture; `channels` 1 grey, 2 grey and alpha, 3 RGB.
struct Picture {
  int width;
  int height;
  int channels;
  std::vector<uint8_t> samples;
};

// 16 x 4, ink where (x + 2y) % 5 == 0; ink and paper in the given samples.
Picture pattern(std::vector<uint8_t> inkSample, std::vector<uint8_t> paperSample) {
  Picture p{16, 4, static_cast<int>(inkSample.size()), {}};
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const auto& s = (x + 2 * y) % 5 == 0 ? inkSample : paperSample;
      p.samples.insert(p.samples.end(), s.begin(), s.end());
    }
  return p;
}

bool patternInk(int x, int y) { return x < 16 && (x + 2 * y) % 5 == 0; }

void writeBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary);
  out << bytes;
}

void writePng(const fs::path& file, const Picture& p, int bitDepth = 8, double dpi = 0) {
  std::FILE* f = std::fopen(file.c_str(), "wb");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, f);
  const int type = p.channels == 1   ? PNG_COLOR_TYPE_GRAY
                   : p.channels == 2 ? PNG_COLOR_TYPE_GRAY_ALPHA
                                     : PNG_COLOR_TYPE_RGB;
  png_set_IHDR(png, info, static_cast<png_uint_32>(p.width), static_cast<png_uint_32>(p.height), bitDepth,
               type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (dpi > 0) {
    const auto perMetre = static_cast<png_uint_32>(dpi / 0.0254 + 0.5);
    png_set_pHYs(png, info, perMetre, perMetre, PNG_RESOLUTION_METER);
  }
  png_write_info(png, info);
  std::vector<uint8_t> row;
  for (int y = 0; y < p.height; ++y) {
    const uint8_t* in = p.samples.data() + static_cast<std::size_t>(y * p.width * p.channels);
    if (bitDepth == 16) {
      row.clear();
      for (int i = 0; i < p.width * p.channels; ++i) row.insert(row.end(), {in[i], in[i]});
      png_write_row(png, row.data());
    } else {
      png_write_row(png, in);
    }
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
}

// bitsPerSample 1 packs grey samples (0: ink) min-is-white, as a bilevel scan.
void writeTiff(const fs::path& file, const Picture& p, int bitsPerSample, double resolution = 0,
               uint16_t unit = RESUNIT_INCH) {
  TIFF* t = TIFFOpen(file.c_str(), "w");
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, p.width);
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, p.height);
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, bitsPerSample);
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, p.channels);
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 3);
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC,
               p.channels == 3      ? PHOTOMETRIC_RGB
               : bitsPerSample == 1 ? PHOTOMETRIC_MINISWHITE
                                    : PHOTOMETRIC_MINISBLACK);
  if (resolution > 0) {
    TIFFSetField(t, TIFFTAG_XRESOLUTION, static_cast<float>(resolution));
    TIFFSetField(t, TIFFTAG_YRESOLUTION, static_cast<float>(resolution));
    TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, unit);
  }
  std::vector<uint8_t> row;
  for (int y = 0; y < p.height; ++y) {
    const uint8_t* in = p.samples.data() + static_cast<std::size_t>(y * p.width * p.channels);
    if (bitsPerSample == 1) {
      row.assign(static_cast<std::size_t>((p.width + 7) / 8), 0);
      for (int x = 0; x < p.width; ++x)
        if (in[x] < 128) row[static_cast<std::size_t>(x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
    } else {
      row.assign(in, in + p.width * p.channels);
    }
    TIFFWriteScanline(t, row.data(), static_cast<uint32_t>(y), 0);
  }
  TIFFClose(t);
}

std::string pnmHeader(const char* magic, const Picture& p, int maxval) {
  std::string h = std::string(magic) + "\n# a comment\n" + std::to_string(p.width) + " " +
                  std::to_string(p.height) + "\n";
  if (maxval) h += std::to_string(maxval) + "\n";
  return h;
}

void writePnm(const fs::path& file, const Picture& p, char kind) {
  std::string out;
  switch (kind) {
    case '1':
      out = pnmHeader("P1", p, 0);
      for (int i = 0; i < p.width * p.height; ++i)
        out += p.samples[static_cast<std::size_t>(i)] < 128 ? "1" : "0";
      break;
    case '4':
      out = pnmHeader("P4", p, 0);
      for (int y = 0; y < p.height; ++y) {
        std::string row(static_cast<std::size_t>((p.width + 7) / 8), '\0');
        for (int x = 0; x < p.width; ++x)
          if (p.samples[static_cast<std::size_t>(y * p.width + x)] < 128)
            row[static_cast<std::size_t>(x / 8)] =
                static_cast<char>(row[static_cast<std::size_t>(x / 8)] | (0x80 >> (x % 8)));
        out += row;
      }
      break;
    case '2':  // maxval 15
      out = pnmHeader("P2", p, 15);
      for (uint8_t s : p.samples) out += std::to_string(s / 17) + " ";
      break;
    case '5':  // 16-bit samples, most significant byte first
      out = pnmHeader("P5", p, 65535);
      for (uint8_t s : p.samples) out += {static_cast<char>(s), static_cast<char>(s)};
      break;
    case '3':
      out = pnmHeader("P3", p, 255);
      for (uint8_t s : p.samples) out += std::to_string(s) + "\n";
      break;
    case '6':
      out = pnmHeader("P6", p, 255);
      out.append(p.samples.begin(), p.samples.end());
      break;
  }
  writeBytes(file, out);
}

std::vector<std::vector<uint8_t>> readAll(pc::ScanSource& source, std::size_t limit = 100000) {
  std::vector<std::vector<uint8_t>> lines;
  std::vector<uint8_t> line;
  while (lines.size() < limit && source.nextLine(line)) lines.push_back(line);
  return lines;
}

bool inkAt(const std::vector<uint8_t>& line, int x) {
  return line[static_cast<std::size_t>(x / 8)] & (0x80 >> (x % 8));
}

// ---- reading each format ----

struct FormatCase {
  const char* name;
  const char* fileName;
  std::function<void(const fs::path&)> write;
};

const Picture greyPattern = pattern({0x30}, {0xD0});
const Picture rgbPattern = pattern({40, 20, 90}, {250, 235, 220});

class ScanSourceFormats : public testing::TestWithParam<FormatCase> {};

TEST_P(ScanSourceFormats, ReadTheirPixelsAsInkAndPaper) {
  TempDir dir;
  const fs::path file = dir.path() / GetParam().fileName;
  GetParam().write(file);
  auto source = sourceOf(file.string(), std::nullopt, 1264);
  ASSERT_TRUE(source);
  ASSERT_EQ(source->widthPixels(), 1264);
  auto lines = readAll(*source);
  ASSERT_EQ(lines.size(), 4u);
  for (int y = 0; y < 4; ++y) {
    ASSERT_EQ(lines[static_cast<std::size_t>(y)].size(), 158u);
    for (int x = 0; x < 24; ++x)
      EXPECT_EQ(inkAt(lines[static_cast<std::size_t>(y)], x), patternInk(x, y)) << x << "," << y;
  }
  source->rewind();
  EXPECT_EQ(readAll(*source).size(), 4u) << "a new pass starts at the top";
}

INSTANTIATE_TEST_SUITE_P(
    Files, ScanSourceFormats,
    testing::Values(FormatCase{"plainPbm", "a.pbm", [](const fs::path& f) { writePnm(f, greyPattern, '1'); }},
                    FormatCase{"rawPbm", "a.pbm", [](const fs::path& f) { writePnm(f, greyPattern, '4'); }},
                    FormatCase{"plainPgm", "a.pgm", [](const fs::path& f) { writePnm(f, greyPattern, '2'); }},
                    FormatCase{"rawPgm16", "a.pgm", [](const fs::path& f) { writePnm(f, greyPattern, '5'); }},
                    FormatCase{"plainPpm", "a.ppm", [](const fs::path& f) { writePnm(f, rgbPattern, '3'); }},
                    FormatCase{"rawPpm", "a.ppm", [](const fs::path& f) { writePnm(f, rgbPattern, '6'); }},
                    FormatCase{"png1", "a.png",
                               [](const fs::path& f) {
                                 std::vector<uint8_t> rows(16 * 4 / 8, 0xFF);
                                 for (int y = 0; y < 4; ++y)
                                   for (int x = 0; x < 16; ++x)
                                     if (patternInk(x, y))
                                       rows[static_cast<std::size_t>(y * 2 + x / 8)] &=
                                           static_cast<uint8_t>(~(0x80 >> (x % 8)));
                                 const sys::Status written = formats::writePng1(f, 16, 4, rows.data(), 2, {});
                                 ASSERT_TRUE(written) << written.error();
                               }},
                    FormatCase{"pngGrey16", "a.png", [](const fs::path& f) { writePng(f, greyPattern, 16); }},
                    // Transparent pixels are paper, whatever their grey.
                    FormatCase{"pngGreyAlpha", "a.png",
                               [](const fs::path& f) {
                                 writePng(f, pattern({0x20, 0xFF}, {0x00, 0x00}));
                               }},
                    FormatCase{"pngRgb", "a.png", [](const fs::path& f) { writePng(f, rgbPattern); }},
                    FormatCase{"tiff1", "a.tif", [](const fs::path& f) { writeTiff(f, greyPattern, 1); }},
                    FormatCase{"tiffGrey", "a.tif", [](const fs::path& f) { writeTiff(f, greyPattern, 8); }},
                    FormatCase{"tiffRgb", "a.tif", [](const fs::path& f) { writeTiff(f, rgbPattern, 8); }}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(ScanSourceFormats, TallTiffKeepsItsRowsInOrder) {
  // More rows than one band of the reader, in strips of three.
  TempDir dir;
  Picture diagonal{130, 130, 1, std::vector<uint8_t>(130 * 130, 255)};
  for (int y = 0; y < 130; ++y) diagonal.samples[static_cast<std::size_t>(y * 130 + y)] = 0;
  writeTiff(dir.path() / "d.tif", diagonal, 8);
  auto source = sourceOf((dir.path() / "d.tif").string(), std::nullopt, 1264);
  ASSERT_TRUE(source);
  auto lines = readAll(*source);
  ASSERT_EQ(lines.size(), 130u);
  for (int y = 0; y < 130; ++y)
    for (int x = 0; x < 132; ++x)
      ASSERT_EQ(inkAt(lines[static_cast<std::size_t>(y)], x), x == y) << x << "," << y;
}

// ---- threshold and Otsu ----

host::GreyImage ramp() {
  host::GreyImage g;
  g.width = 256;
  g.height = 1;
  for (int v = 0; v < 256; ++v) g.pixels.push_back(static_cast<uint8_t>(v));
  return g;
}

struct ThresholdCase {
  const char* name;
  std::optional<int> threshold;
  int inkPixels;  // of the ramp 0..255
};

class ScanThreshold : public testing::TestWithParam<ThresholdCase> {};

TEST_P(ScanThreshold, InkIsWhatIsDarkerThanTheThreshold) {
  auto lines = host::lineartLines(ramp(), {300, 264}, GetParam().threshold);
  ASSERT_EQ(lines.size(), 1u);
  int ink = 0;
  for (int x = 0; x < 264; ++x) {
    if (inkAt(lines[0], x)) {
      ++ink;
      EXPECT_LT(x, 256);
    }
  }
  EXPECT_EQ(ink, GetParam().inkPixels);
  if (ink) {
    EXPECT_TRUE(inkAt(lines[0], 0) && inkAt(lines[0], ink - 1)) << "the dark end";
  }
}

INSTANTIATE_TEST_SUITE_P(Ramp, ScanThreshold,
                         testing::Values(ThresholdCase{"zeroInkless", 0, 0}, ThresholdCase{"one", 1, 1},
                                         ThresholdCase{"half", 128, 128}, ThresholdCase{"top", 255, 255},
                                         ThresholdCase{"otsuSplitsTheRampInTheMiddle", std::nullopt, 128}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(ScanThreshold, OtsuSeparatesTwoGreys) {
  host::GreyImage g;
  g.width = 100;
  g.height = 2;
  for (int i = 0; i < 200; ++i)
    g.pixels.push_back(static_cast<uint8_t>(i % 4 == 0 ? 70 + i % 7 : 180 + i % 11));
  const int t = host::otsuThreshold(g);
  EXPECT_GT(t, 76);
  EXPECT_LE(t, 180);
  host::GreyImage flat;
  flat.width = 3;
  flat.height = 1;
  flat.pixels = {200, 200, 200};
  EXPECT_EQ(host::otsuThreshold(flat), 128) << "one grey is paper";
}

// ---- scaling by resolution ----

// 100 x 10 pixels, columns 10 to 19 ink.
Picture stripe() {
  Picture p{100, 10, 1, std::vector<uint8_t>(1000, 255)};
  for (int y = 0; y < 10; ++y)
    for (int x = 10; x < 20; ++x) p.samples[static_cast<std::size_t>(y * 100 + x)] = 0;
  return p;
}

struct ScaleCase {
  const char* name;
  std::function<void(const fs::path&)> write;
  int headPixels;
  std::size_t lines;
  int inkFrom;
  int inkTo;  // last ink column
};

class ScanScaling : public testing::TestWithParam<ScaleCase> {};

TEST_P(ScanScaling, PicturesComeAtTheHeadsResolution) {
  TempDir dir;
  const fs::path file = dir.path() / "picture";
  GetParam().write(file);
  auto source = sourceOf(file.string(), 128, GetParam().headPixels);
  ASSERT_TRUE(source);
  auto lines = readAll(*source);
  ASSERT_EQ(lines.size(), GetParam().lines);
  for (int x = 0; x < GetParam().headPixels; ++x)
    EXPECT_EQ(inkAt(lines.back(), x), x >= GetParam().inkFrom && x <= GetParam().inkTo) << x;
}

INSTANTIATE_TEST_SUITE_P(
    Resolutions, ScanScaling,
    testing::Values(
        ScaleCase{"pnmHasNone", [](const fs::path& f) { writePnm(f, stripe(), '5'); }, 1264, 10, 10, 19},
        ScaleCase{"png150Doubles", [](const fs::path& f) { writePng(f, stripe(), 8, 150); }, 1264, 20, 20,
                  39},
        ScaleCase{"png300To200", [](const fs::path& f) { writePng(f, stripe(), 8, 300); }, 840, 7, 7, 12},
        ScaleCase{"tiff600Halves", [](const fs::path& f) { writeTiff(f, stripe(), 8, 600); }, 1264, 5, 5, 9},
        ScaleCase{"tiffPerCentimetre",
                  [](const fs::path& f) { writeTiff(f, stripe(), 8, 300 / 2.54, RESUNIT_CENTIMETER); }, 1264,
                  10, 10, 19},
        ScaleCase{"tiffWithoutUnit", [](const fs::path& f) { writeTiff(f, stripe(), 8, 72, RESUNIT_NONE); },
                  1264, 10, 10, 19},
        ScaleCase{"pngOnePixelAMetreAsUntold", [](const fs::path& f) { writePng(f, stripe(), 8, 0.0254); },
                  1264, 10, 10, 19},
        ScaleCase{"tiff1At100On424", [](const fs::path& f) { writeTiff(f, stripe(), 1, 100); }, 424, 10, 10,
                  19}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(ScanScaling, AWidePictureIsCutAtTheHead) {
  TempDir dir;
  Picture wide{3000, 2, 1, std::vector<uint8_t>(6000, 0)};
  writePng(dir.path() / "wide.png", wide, 8, 600);
  auto source = sourceOf((dir.path() / "wide.png").string(), std::nullopt, 1264);
  ASSERT_TRUE(source);
  auto lines = readAll(*source);
  ASSERT_EQ(lines.size(), 1u);
  for (int x = 0; x < 1264; ++x) ASSERT_TRUE(inkAt(lines[0], x)) << x;
}

// ---- the sample document ----

class ScanSample : public testing::TestWithParam<int> {};

TEST_P(ScanSample, FillsThePageAtEachResolution) {
  const int head = GetParam();
  auto source = sourceOf("", std::nullopt, head);
  ASSERT_TRUE(source);
  const int dpi = pc::scanResolutionForWidth(head).dpi;
  EXPECT_EQ(source->dpi(), dpi);
  auto lines = readAll(*source);
  // 1400 rows at 300 dpi: more than a page of 1242 lines.
  EXPECT_EQ(lines.size(), static_cast<std::size_t>(std::lround(1400.0 * dpi / 300)));
  std::size_t inked = 0;
  for (const auto& line : lines) {
    ASSERT_EQ(line.size(), static_cast<std::size_t>((head + 7) / 8));
    EXPECT_FALSE(inkAt(line, 0)) << "the left margin is paper";
    for (uint8_t b : line) inked += static_cast<std::size_t>(__builtin_popcount(b));
  }
  const double share = static_cast<double>(inked) / (static_cast<double>(lines.size()) * head);
  EXPECT_GT(share, 0.05);
  EXPECT_LT(share, 0.30);
}

INSTANTIATE_TEST_SUITE_P(Heads, ScanSample, testing::Values(1264, 840, 424),
                         [](const auto& c) { return "head" + std::to_string(c.param); });

TEST(ScanSample, LooksAsDrawn) {
  auto source = sourceOf("", std::nullopt, 1264);
  ASSERT_TRUE(source);
  auto lines = readAll(*source);
  pc::Frame frame;
  frame.width = 1264;
  frame.height = static_cast<int>(lines.size());
  frame.graphics = true;
  for (const auto& line : lines)
    for (int x = 0; x < 1264; ++x) frame.pixels.push_back(inkAt(line, x) ? 0 : 1);
  EXPECT_TRUE(testing_support::matchesGolden(frame, "scan_sample_page"));
}

// ---- malformed input ----

struct MalformedCase {
  const char* name;
  std::string bytes;
  const char* reason;
};

class ScanSourceMalformed : public testing::TestWithParam<MalformedCase> {};

TEST_P(ScanSourceMalformed, IsAOneLineError) {
  TempDir dir;
  const fs::path file = dir.path() / "bad";
  writeBytes(file, GetParam().bytes);
  const auto made = host::makeScanSource(file.string(), std::nullopt, 1264);
  ASSERT_FALSE(made) << "no error";
  const std::string& what = made.error();
  EXPECT_NE(what.find(file.string()), std::string::npos) << what;
  EXPECT_NE(what.find(GetParam().reason), std::string::npos) << what;
  EXPECT_EQ(what.find('\n'), std::string::npos) << what;
}

const char pngSignature[] = "\x89PNG\r\n\x1a\n";

INSTANTIATE_TEST_SUITE_P(
    Files, ScanSourceMalformed,
    testing::Values(MalformedCase{"empty", "", "not a PNG"},
                    MalformedCase{"text", "hello, world\n", "not a PNG"},
                    MalformedCase{"pamIsNotRead", "P7\nWIDTH 1\n", "not a PNG"},
                    MalformedCase{"pbmZeroWidth", "P4\n0 4\n", "out of range"},
                    MalformedCase{"pbmHugeWidth", "P4\n999999999 4\n", "out of range"},
                    MalformedCase{"pgmNoMaxval", "P5\n2 2\n", "broken netpbm header"},
                    MalformedCase{"pgmMaxvalZero", "P5\n2 2\n0\n", "maximum value"},
                    MalformedCase{"pgmTruncated", "P5\n4 4\n255\n\x01\x02\x03", "end early"},
                    MalformedCase{"pgmSampleTooBig", "P2\n2 1\n15\n3 16\n", "above the maximum"},
                    MalformedCase{"plainPbmBadDigit", "P1\n2 1\n1 7\n", "plain PBM"},
                    MalformedCase{"pngSignatureOnly", std::string(pngSignature, 8), "broken PNG"},
                    MalformedCase{"pngBrokenHeader",
                                  std::string(pngSignature, 8) + std::string("\0\0\0\x0dIHDR", 8),
                                  "broken PNG"},
                    MalformedCase{"tiffHeaderOnly", std::string("II*\0\x08\0\0\0", 8), "TIFF"},
                    MalformedCase{"tiffNoDirectory", std::string("MM\0*\0\0\0\0", 8), "TIFF"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(ScanSourceMalformed, MissingFileAndFolder) {
  TempDir dir;
  EXPECT_FALSE(host::makeScanSource((dir.path() / "absent.png").string(), std::nullopt, 1264));
  EXPECT_FALSE(host::makeScanSource(dir.path().string(), std::nullopt, 1264));
}

// ---- the scanner the editor's argument names ----

struct FitCase {
  const char* name;
  const char* argument;
  pc::ScannerInterface kind;
  int headPixels;
};

class ScannerFor : public testing::TestWithParam<FitCase> {};

TEST_P(ScannerFor, TheModelDigitChoosesCardAndHead) {
  host::ScannerFit fit = host::scannerFor(GetParam().argument);
  EXPECT_EQ(fit.card.kind, GetParam().kind);
  EXPECT_EQ(fit.headPixels, GetParam().headPixels);
}

INSTANTIATE_TEST_SUITE_P(Arguments, ScannerFor,
                         testing::Values(FitCase{"none", "", pc::ScannerInterface::b, 1264},
                                         FitCase{"model1", "1", pc::ScannerInterface::a, 840},
                                         FitCase{"model2WithAdapter", " 2V", pc::ScannerInterface::a, 1264},
                                         FitCase{"model4", "4C", pc::ScannerInterface::b, 1264},
                                         FitCase{"otherDigit", "7", pc::ScannerInterface::b, 1264},
                                         FitCase{"adapterOnly", "H", pc::ScannerInterface::b, 1264}),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
