// Every format saved through DOS and read back, by the editor's own reader for TIFF
// and by tools no one here wrote for the rest, compared pixel for pixel with the page.
#include <functional>

#include "files/files_fixture.h"
#include "files/image_files.h"
#include "files/safe_save.h"
#include "formats/cut/cut_writer.h"
#include "formats/img/img_writer.h"
#include "formats/msp/msp_writer.h"
#include "formats/ocr/ocr_writer.h"
#include "formats/pcx/pcx_writer.h"
#include "formats/tiff/tiff_reader.h"
#include "formats/tiff/tiff_writer.h"
#include "pc/dos_stream.h"
#include "ui/messages.h"

namespace files_test {
namespace {

namespace fs = std::filesystem;
using Writer = std::function<int16_t(tess::Editor&, tess::FarAddress, uint16_t, uint16_t, pc::DosStream&)>;
// Reads the saved file back into a picture; false when it cannot.
using Reader = std::function<bool(EditorFixture&, const fs::path&, Bitmap&)>;

// Runs `tool FILE [outputSpec]` with the picture on standard output.
bool viaTool(const std::string& tool, const fs::path& file, Bitmap& out, const std::string& outputSpec = "") {
  // The tool's picture goes into a file beside the saved one, RT.PCX giving RT.PCX.pnm, so it
  // lands in the fixture's folder. The outputSpec stands between the input name and the
  // redirection, for tools that must be told to write to standard output.
  const fs::path picture = file.string() + ".pnm";
  // A nonzero exit status ends the read here, so a partial picture from a failed tool is never
  // compared.
  if (run(tool + " " + quoted(file) + " " + outputSpec + " > " + quoted(picture) + " 2>/dev/null") != 0) return false;
  return readNetpbm(picture, out);
}

// Opens the file by its bare name through the machine's DOS. The directory has to be read first,
// because it supplies the width and row count that the row loader needs, and the loader goes on
// with the same stream.
const Reader ownTiffReader = [](EditorFixture& fx, const fs::path& file, Bitmap& out) {
  auto in = pc::DosStream::open(*fx.machine, file.filename().string(), "rb");
  if (!in) return false;
  uint16_t w = 0, rows = 0;
  if (tess::readTiffDirectory(*fx.ed, *in, w, rows) != 0) return false;
  // The page still holds the picture that was saved. Without this clearing, a loader that stored
  // nothing could still appear to give the right pixels.
  fx.page->fill(0x00);
  if (tess::loadImageRows(*fx.ed, tess::RowDestination::page, fx.page->address(0, 0), w, rows, 0, *in) != 0)
    return false;
  // The rows were loaded at the page's top left corner, so the picture is taken from there
  // whichever area it was saved from.
  out = fx.page->bitmap(0, 0, w, rows);
  return true;
};
// The output "pbm:-" makes convert write a bitmap to standard output, which viaTool redirects into
// its picture file.
const Reader imageMagick = [](EditorFixture&, const fs::path& file, Bitmap& out) {
  return viaTool("/usr/bin/convert", file, out, "pbm:-");
};
const Reader pcxtoppm = [](EditorFixture&, const fs::path& file, Bitmap& out) { return viaTool("pcxtoppm", file, out); };
const Reader gemtopbm = [](EditorFixture&, const fs::path& file, Bitmap& out) { return viaTool("gemtopbm", file, out); };

// Small decoders for the formats no installed tool reads, written from the layouts.
Bitmap fromRows(const std::string& s, size_t at, int width, int height, size_t skip, bool inverted) {
  // Expects a width that is a multiple of 8, since rowBytes drops any remainder. Each row is
  // `skip` bytes of prefix followed by its pixels, so with 158 pixel bytes and a skip of 3, row 1
  // has its first pixels at `at` + 161 + 3.
  Bitmap b{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height)};
  const size_t rowBytes = width / 8;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // The checked access throws on a file that is too short, which fails the test instead of
      // reading past the string.
      const auto byte = static_cast<uint8_t>(s.at(at + y * (rowBytes + skip) + skip + x / 8));
      // The top bit is the leftmost pixel: x = 10 is found in byte 1 with a shift of 5. The
      // exclusive or turns the bit round for formats where 1 is black, so that 1 means white in
      // the result.
      b.white[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>((byte >> (7 - x % 8) & 1) ^ inverted);
    }
  return b;
}
// Low byte first: F0 04 gives 0x04F0, or 1264. The casts stop a char above 0x7F from being
// sign-extended into the high bits.
int le16(const std::string& s, size_t at) { return static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8; }

// Takes width and height from the words at 4 and 6, then plain rows from offset 32 with no prefix,
// a 1 bit being white.
const Reader mspDecoder = [](EditorFixture&, const fs::path& file, Bitmap& out) {
  const std::string s = readFile(file);
  if (s.size() < 32 || s.compare(0, 4, "DanM") != 0) return false;
  out = fromRows(s, 32, le16(s, 4), le16(s, 6), 0, false);
  return true;
};
// There is no row count to read, so it follows from the file size. A whole page is 16384 + 1242 *
// (3 + 158) + 3 = 216349 bytes, and dividing the middle part by 161 gives back 1242. The width in
// bytes is the third byte of the first row's prefix.
const Reader ocrDecoder = [](EditorFixture&, const fs::path& file, Bitmap& out) {
  const std::string s = readFile(file);
  if (s.size() < 16384 + 3 || s.compare(0, 6, "MS-200") != 0) return false;
  const int w = static_cast<uint8_t>(s[16386]);
  const auto rows = static_cast<int>((s.size() - 16384 - 3) / (3 + w));
  out = fromRows(s, 16384, 8 * w, rows, 3, true);
  // The three closing bytes are checked last; a wrong trailer fails the read although the picture
  // has been filled in.
  return s.compare(s.size() - 3, 3, "\xFF\xFF\xFF") == 0;
};
// Unpacks one byte per pixel, 0xFF being white and any other value black. Codes with the top bit
// set repeat the next byte, so 83 FF is three white pixels; other codes give the number of literal
// bytes that follow, and 0 ends the row.
const Reader cutDecoder = [](EditorFixture&, const fs::path& file, Bitmap& out) {
  const std::string s = readFile(file);
  if (s.size() < 6) return false;
  out = Bitmap{le16(s, 0), le16(s, 2), {}};
  size_t at = 6;
  for (int y = 0; y < out.height; ++y) {
    // The row's length word does not count itself but does count the closing zero.
    const size_t end = at + 2 + le16(s, at);
    at += 2;
    std::vector<uint8_t> row;
    while (at < end && s.at(at) != 0) {
      const auto code = static_cast<uint8_t>(s.at(at++));
      if (code & 0x80) {
        row.insert(row.end(), code & 0x7F, static_cast<uint8_t>(s.at(at++)) == 0xFF);
      } else {
        for (int i = 0; i < code; ++i) row.push_back(static_cast<uint8_t>(s.at(at++)) == 0xFF);
      }
    }
    // The loop must have stopped on the zero, and that zero must be the last byte the length word
    // covers. A row that lacks it, ends early or unpacks to the wrong width is rejected.
    if (at + 1 != end || row.size() != static_cast<size_t>(out.width)) return false;
    at = end;
    out.white.insert(out.white.end(), row.begin(), row.end());
  }
  // Bytes left over after the last row also make the file wrong.
  return at == s.size();
};

const Writer tiffWriter = tess::writeTiffImage;
// The PCX writer is given the last column and row instead of counts, so 1264 by 1242 is passed as
// 1263 and 1241. This wrapper gives it the same signature as the other writers.
const Writer pcxWriter = [](tess::Editor& ed, tess::FarAddress a, uint16_t w, uint16_t rows, pc::DosStream& s) {
  return tess::writePcxImage(ed, a, static_cast<uint16_t>(w - 1), static_cast<uint16_t>(rows - 1), s);
};

struct RoundTripCase {
  const char* label;
  const char* name;
  Writer writer;
  Reader reader;
  // Entries that leave this out run as VGA; only PCX is also saved under the other adapters.
  pc::AdapterKind adapter = pc::AdapterKind::vga;
};

const RoundTripCase kRoundTrips[] = {
    {"TiffOwnReader", "RT.TIF", tiffWriter, ownTiffReader},
    {"TiffImageMagick", "RT.TIF", tiffWriter, imageMagick},
    {"PcxVgaPcxtoppm", "RT.PCX", pcxWriter, pcxtoppm},
    {"PcxHerculesPcxtoppm", "RT.PCX", pcxWriter, pcxtoppm, pc::AdapterKind::hercules},
    {"PcxCgaPcxtoppm", "RT.PCX", pcxWriter, pcxtoppm, pc::AdapterKind::cga},
    {"ImgGemtopbm", "RT.IMG", tess::writeImgImage, gemtopbm},
    {"CutDecoder", "RT.CUT", tess::writeCutImage, cutDecoder},
    {"CutImageMagick", "RT.CUT", tess::writeCutImage, imageMagick},
    {"MspDecoder", "RT.MSP", tess::writeMspImage, mspDecoder},
    {"OcrDecoder", "RT.OCR", tess::writeOcrImage, ocrDecoder},
};

// The column counts bytes of eight pixels, while width counts pixels and must be a multiple of 8
// for the decoders.
struct Area {
  const char* label;
  int row, column, width, rows;
};

// Narrow is the page's bottom right corner: byte column 157 is the last of 158, and rows 1230 to
// 1241 are the last twelve.
const Area kAreas[] = {{"WholePage", 0, 0, 1264, 1242}, {"AcrossBanks", 300, 5, 400, 500}, {"Narrow", 1230, 157, 8, 12}};

class RoundTripTest : public ::testing::TestWithParam<std::tuple<RoundTripCase, Area>> {};

TEST_P(RoundTripTest, ReadsBackThePage) {
  const RoundTripCase& c = std::get<0>(GetParam());
  const Area& area = std::get<1>(GetParam());
  EditorFixture fx;
  // Set before the save, since the writer gets the adapter only through the editor.
  fx.ed->display.adapter = c.adapter == pc::AdapterKind::hercules ? tess::adapterHercules
                           : c.adapter == pc::AdapterKind::cga    ? tess::adapterCga
                                                                  : tess::adapterVga;
  fx.page->scramble();
  // Copied before anything is saved or read, because ownTiffReader clears the page and loads over
  // it.
  const Bitmap expected = fx.page->bitmap(area.column * 8, area.row, area.width, area.rows);
  const tess::FarAddress at = fx.page->address(area.row, area.column);
  ASSERT_EQ(tess::saveSafely(*fx.ed, c.name,
                             [&](pc::DosStream& s) {
                               return c.writer(*fx.ed, at, static_cast<uint16_t>(area.width),
                                               static_cast<uint16_t>(area.rows), s);
                             }),
            0);
  Bitmap got;
  ASSERT_TRUE(c.reader(fx, fx.file(c.name), got));
  // Sizes are compared first, so a mismatch is reported as two numbers; the whole-picture check
  // can only say true or false.
  ASSERT_EQ(got.width, expected.width);
  ASSERT_EQ(got.height, expected.height);
  EXPECT_TRUE(got == expected);
}

// Ten formats by three areas make thirty tests, with names such as PcxCgaPcxtoppm_Narrow.
INSTANTIATE_TEST_SUITE_P(Formats, RoundTripTest, ::testing::Combine(::testing::ValuesIn(kRoundTrips), ::testing::ValuesIn(kAreas)),
                         [](const auto& p) {
                           return std::string(std::get<0>(p.param).label) + "_" + std::get<1>(p.param).label;
                         });

// libtiff puts the directory after the image data; the editor's reader takes only
// its own layout, with the directory at offset 8, and says so.
TEST(LibtiffFiles, AreRefusedAsNotTheEditorsLayout) {
  EditorFixture fx;
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // shell command reads it.
  std::ofstream(fx.file("page.pbm"), std::ios::binary) << "P1\n16 2\n1010101010101010\n0000000011111111\n";
  ASSERT_EQ(run("pnmtotiff " + quoted(fx.file("page.pbm")) + " > " + quoted(fx.file("LIB.TIF")) + " 2>/dev/null"), 0);
  auto in = pc::DosStream::open(*fx.machine, "LIB.TIF", "rb");
  ASSERT_TRUE(in);
  uint16_t w = 0, rows = 0;
  EXPECT_EQ(tess::readTiffDirectory(*fx.ed, *in, w, rows), -1);
  EXPECT_EQ(fx.host.statusTexts, std::vector<std::string>{tess::StatusMessage[tess::tiffNotTiff]});
}

// ---- what libtiff and ImageMagick say of a saved file

std::string outputOf(const std::string& command) {
  // Error output is merged in, so a tool's complaints show up in the failure message. The exit
  // status is not looked at, and a command that cannot be started gives an empty string.
  std::string out;
  if (FILE* p = popen((command + " 2>&1").c_str(), "r")) {
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    pclose(p);
  }
  return out;
}

struct ToolViewCase {
  const char* label;
  const char* tool;
  std::vector<std::string> expected;
};

// The strip numbers follow from a 64 by 10 picture with one row per strip: 64 / 8 = 8 bytes each,
// starting at 338 and ending with the tenth at 338 + 9 * 8 = 410.
const ToolViewCase kToolViews[] = {
    {"Tiffinfo",
     "tiffinfo",
     {"TIFF Directory at offset 0x8 (8)", "Image Width: 64 Image Length: 10", "Resolution: 300, 300",
      "Bits/Sample: 1", "Compression Scheme: None", "Photometric Interpretation: min-is-black", "Rows/Strip: 1"}},
    {"Tiffdump",
     "tiffdump",
     {"Directory 0: offset 8 (0x8) next 0 (0)", "OldSubFileType (255) SHORT (3) 1<1>",
      "StripOffsets (273) LONG (4) 10<338 346 354 362 370 378 386 394 402 410>",
      "StripByteCounts (279) LONG (4) 10<8 8 8 8 8 8 8 8 8 8>", "XResolution (282) RATIONAL (5) 1<300>",
      "(285) SHORT (3) 1<5>"}},
    {"Identify", "/usr/bin/identify", {"TIFF 64x10 64x10+0+0 1-bit"}},
};

class ToolViewTest : public ::testing::TestWithParam<ToolViewCase> {};

TEST_P(ToolViewTest, SubImage) {
  const auto& c = GetParam();
  EditorFixture fx;
  fx.page->scramble();
  // Comes back as the value of tag 285 in the tiffdump case.
  fx.ed->files.pageTagValue = 5;
  ASSERT_EQ(tess::saveSafely(*fx.ed, "SUB.TIF",
                             [&](pc::DosStream& s) { return tess::writeTiffImage(*fx.ed, fx.page->address(7, 3), 64, 10, s); }),
            0);
  const std::string out = outputOf(std::string(c.tool) + " " + quoted(fx.file("SUB.TIF")));
  // Each expected text may stand anywhere in the output, and the loop goes on after a miss so that
  // all missing ones are listed.
  for (const std::string& line : c.expected) EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
}

INSTANTIATE_TEST_SUITE_P(Tools, ToolViewTest, ::testing::ValuesIn(kToolViews), labelOf<ToolViewCase>);

}  // namespace
}  // namespace files_test
