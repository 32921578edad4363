#include "ui/fonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "support/editor_screen.h"
#include "pc/dos_stream.h"
#include "status_test_host.h"
#include "support/test_support.h"
#include "ui/editor.h"
#include "ui/font_store.h"

namespace tess {
namespace {

namespace fs = std::filesystem;
using testing_support::kAdapters;
using testing_support::EditorScreen;

std::vector<uint8_t> readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& p, const std::vector<uint8_t>& bytes) {
  std::ofstream out(p, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A font file: header, table, glyph bytes from `glyph` for every character, padding.
std::vector<uint8_t> fontFile(uint8_t w, uint8_t h, uint8_t g, uint8_t (*glyph)(int c, int i)) {
  std::vector<uint8_t> f = {'F', 'N', 'T', w, h, g};
  f.insert(f.end(), 95, w);
  for (int c = 32; c <= 126; ++c)
    for (int i = 0; i < g; ++i) f.push_back(glyph(c, i));
  f.insert(f.end(), 6, 0);
  return f;
}

// The screen of an adapter with drive C: on a temporary folder.
struct FontScreen {
  testing_support::TempDir folder;
  testing::StatusHost host;
  EditorScreen screen;
  FontScreen() : screen(kAdapters[0], config(folder), &host) {}
  static pc::MachineConfig config(const testing_support::TempDir& d) {
    pc::MachineConfig c;
    c.drives['C'] = d.path();
    return c;
  }
  Editor& ed() { return screen.ed(); }
  // Opens NAME on drive C: and loads it as font `font`.
  int16_t load(const std::string& name, uint8_t font = 7) {
    auto stream = pc::DosStream::open(screen.machine(), name, "rb");
    EXPECT_TRUE(stream) << name;
    if (!stream) return -99;
    return loadFontFile(ed(), font, *stream);
  }
};

// The generated font files have the cells their names promise and fit the store.
struct GeneratedCase {
  const char* file;
  uint8_t w, h;
};

class GeneratedFontTest : public ::testing::TestWithParam<GeneratedCase> {};

TEST_P(GeneratedFontTest, HeaderAndSize) {
  const GeneratedCase& c = GetParam();
  const std::vector<uint8_t> f = readFile(testing_support::dataDir() / c.file);
  ASSERT_GE(f.size(), 6u) << c.file;
  EXPECT_EQ(f[3], c.w);
  EXPECT_EQ(f[4], c.h);
  EXPECT_EQ(f[5], c.h * ((c.w + 7) / 8));
  EXPECT_TRUE(fontHeaderAcceptable(f[3], f[4], f[5]));
  // The load copies 95 * g + 101 bytes from offset 6; the file holds all of them.
  EXPECT_EQ(f.size(), 6 + fontLoadSize(f[5]));
  // Every printable character but the space has ink.
  for (int ch = 33; ch <= 126; ++ch) {
    const auto start = f.begin() + 101 + (ch - 32) * f[5];
    EXPECT_TRUE(std::any_of(start, start + f[5], [](uint8_t b) { return b != 0; }))
        << c.file << " " << char(ch);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, GeneratedFontTest,
    ::testing::Values(GeneratedCase{"zol8x8.fnt", 8, 8}, GeneratedCase{"zol16x16.fnt", 16, 16},
                      GeneratedCase{"zol5x7.fnt", 5, 7}, GeneratedCase{"zol5x8.fnt", 5, 8},
                      GeneratedCase{"zolpeig.fnt", 7, 13}, GeneratedCase{"zolmicr.fnt", 8, 13},
                      GeneratedCase{"zol8x14.fnt", 8, 14}, GeneratedCase{"zol9x14.fnt", 9, 14},
                      GeneratedCase{"zol8x16.fnt", 8, 16}, GeneratedCase{"zol16x32.fnt", 16, 32}),
    [](const auto& p) { return fs::path(p.param.file).stem().string(); });

TEST(LoadFontFile, CopiesFromOffsetSixAndClosesTheStream) {
  FontScreen s;
  const auto file = fontFile(9, 14, 28, [](int c, int i) { return static_cast<uint8_t>(c + i); });
  writeFile(s.folder.path() / "ZOL9X14.FNT", file);
  auto stream = pc::DosStream::open(s.screen.machine(), "zol9x14.fnt", "rb");
  ASSERT_TRUE(stream);
  EXPECT_EQ(loadFontFile(s.ed(), 9, *stream), 0);
  const FontStore& store = s.ed().app.fonts;
  EXPECT_EQ(store.width, 9);
  EXPECT_EQ(store.height, 14);
  EXPECT_EQ(store.glyphSize, 28);
  EXPECT_TRUE(std::equal(file.begin() + 6, file.end(), store.bytes.begin()));
  // Glyph c at 95 + (c - 32) * g.
  EXPECT_EQ(store.bytes[95 + ('A' - 32) * 28], 'A');
  EXPECT_EQ(stream->getc(), -1) << "closed";
}

TEST(LoadFontFile, BuiltInFontLeavesStoreAndStream) {
  for (uint8_t font : {3, 4, 8}) {
    FontScreen s;
    writeFile(s.folder.path() / "ZOL5X7.FNT", fontFile(5, 7, 7, [](int, int) -> uint8_t { return 0xF8; }));
    auto stream = pc::DosStream::open(s.screen.machine(), "zol5x7.fnt", "rb");
    ASSERT_TRUE(stream);
    EXPECT_EQ(loadFontFile(s.ed(), font, *stream), 0);
    EXPECT_EQ(s.ed().app.fonts.width, 0);
    EXPECT_EQ(stream->getc(), 'F') << "still open at its start";
  }
}

// Bad font files, a short one among them, leave the font in the store as it was; one
// that lacks only the bytes after its glyphs replaces what it holds.
struct MalformedCase {
  const char* file;
  int16_t result;
  std::size_t bytesTaken;  // from offset 6, when loaded
};

const MalformedCase kMalformed[] = {
    {"empty.fnt", -1, 0},          {"header_only_part.fnt", -1, 0},     {"width_zero.fnt", -1, 0},
    {"height_zero.fnt", -1, 0},    {"glyph_size_too_small.fnt", -1, 0}, {"glyph_size_70.fnt", -1, 0},
    {"glyph_size_255.fnt", -1, 0}, {"truncated_body.fnt", -1, 0},
    {"no_trailer.fnt", 0, 190},
};

TEST(LoadFontFile, MalformedFiles) {
  const fs::path folder = testing_support::sourceDir() / "tests/ui/fonts_malformed";
  std::map<std::string, const MalformedCase*> cases;
  for (const MalformedCase& c : kMalformed) cases[c.file] = &c;
  int seen = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    ASSERT_TRUE(cases.count(name)) << name << " has no expectation";
    const MalformedCase& c = *cases[name];
    ++seen;
    FontScreen s;
    // A good 16 x 16 font first, to see what survives.
    writeFile(s.folder.path() / "GOOD.FNT",
              fontFile(16, 16, 32, [](int c2, int i) { return static_cast<uint8_t>(c2 ^ i); }));
    ASSERT_EQ(s.load("good.fnt", 11), 0);
    const FontStore before = s.ed().app.fonts;
    const std::vector<uint8_t> bad = readFile(entry.path());
    writeFile(s.folder.path() / "BAD.FNT", bad);
    EXPECT_EQ(s.load("bad.fnt"), c.result) << name;
    const FontStore& after = s.ed().app.fonts;
    if (c.result != 0) {
      EXPECT_EQ(after.bytes, before.bytes) << name;
      EXPECT_EQ(after.width, before.width) << name;
      EXPECT_EQ(after.height, before.height) << name;
      EXPECT_EQ(after.glyphSize, before.glyphSize) << name;
    } else {
      EXPECT_EQ(after.width, bad[3]) << name;
      EXPECT_TRUE(std::equal(bad.begin() + 6, bad.end(), after.bytes.begin())) << name;
      EXPECT_TRUE(std::equal(after.bytes.begin() + static_cast<long>(c.bytesTaken), after.bytes.end(),
                             before.bytes.begin() + static_cast<long>(c.bytesTaken)))
          << name << ": the rest of the store is kept";
    }
  }
  EXPECT_EQ(seen, static_cast<int>(std::size(kMalformed)));
}

TEST(LoadInterfaceFont, ReplacesTheBuiltIn8x8Glyphs) {
  FontScreen s;
  const auto file = fontFile(8, 8, 8, [](int c, int i) { return static_cast<uint8_t>(c * 3 + i); });
  writeFile(s.folder.path() / "ZOL8X8.FNT", file);
  EXPECT_EQ(loadInterfaceFont(s.ed()), 0);
  const FontStore& store = s.ed().app.fonts;
  EXPECT_TRUE(std::equal(file.begin(), file.begin() + 109, store.bytes.begin()));
  EXPECT_TRUE(std::equal(file.begin() + 109, file.begin() + 109 + 752, store.interfaceGlyphs.begin()));
  EXPECT_TRUE(s.host.bells() == 0);
}

TEST(LoadInterfaceFont, MissingFileBeepsAndFails) {
  FontScreen s;
  const auto builtin = s.ed().app.fonts.interfaceGlyphs;
  EXPECT_EQ(loadInterfaceFont(s.ed()), 1);
  EXPECT_EQ(s.host.bells(), 1);
  EXPECT_EQ(s.ed().app.fonts.interfaceGlyphs, builtin);
}

}  // namespace
}  // namespace tess
