// The converter checked by tools no one here wrote: its outputs read back by their
// peers' readers, and its readers fed the peers' files, on the three pages.
#include "convert_fixture.h"
#include "formats/writers.h"

namespace convert_test {
namespace {

class PeerCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"tifftopnm", "tiffinfo", "pcxtoppm", "gemtopbm", "pngtopnm", "convert", "identify",
                             "pdfinfo", "pdftocairo", "pdfimages", "pnmtotiff", "tiffcp", "ppmtopcx", "pbmtogem", "pnmtopng"})
      if (!havePeer(tool)) GTEST_SKIP() << tool << " is not installed";
  }
  testing_support::TempDir dir;
};

// ---- outputs read by their peers ----

struct OutputCase {
  const char* label;
  const char* arguments;  // how page.pbm becomes the output
  const char* output;
  const char* peer;       // makes peer.pnm of the output; empty: only our own reader does
  const char* info;       // a report of a peer tool on the output,
  const char* infoHas;    // and what it must say
};

class OutputsReadByPeers : public PeerCheck, public ::testing::WithParamInterface<OutputCase> {};

TEST_P(OutputsReadByPeers, EqualThePage) {
  const OutputCase& c = GetParam();
  for (const NamedPage& named : threePages) {
    SCOPED_TRACE(named.name);
    const formats::Picture page = named.make();
    writeFile(dir.path() / "page.pbm", must(formats::encodePbm(page)));
    fs::remove(dir.path() / c.output);
    const Outcome run = convertTool(dir.path(), std::string(c.arguments) + " page.pbm " + c.output);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "") << "nothing is said of a conversion that worked";
    // PDF is written only.
    if (std::string(c.output) != "out.pdf") {
      EXPECT_EQ(difference(page, readPicture(dir.path() / c.output)), "") << "our own reader";
    }
    if (*c.peer) {
      const Outcome peer = shell(dir.path(), std::string(c.peer) + " > peer.pnm");
      ASSERT_EQ(peer.status, 0) << peer.err;
      EXPECT_EQ(difference(page, readPicture(dir.path() / "peer.pnm")), "") << c.peer;
    }
    if (*c.info) {
      const Outcome info = shell(dir.path(), c.info);
      EXPECT_EQ(info.status, 0) << info.err;
      EXPECT_NE(info.out.find(c.infoHas), std::string::npos) << info.out;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, OutputsReadByPeers,
    ::testing::Values(
        OutputCase{"editorTiff", "", "out.tif", "tifftopnm out.tif", "tiffinfo out.tif",
                   "Image Width: 1264 Image Length: 1242"},
        OutputCase{"g4Tiff", "--format g4", "out.tif", "tifftopnm out.tif", "tiffinfo out.tif", "CCITT Group 4"},
        OutputCase{"pcxVga", "", "out.pcx", "pcxtoppm out.pcx", "identify out.pcx", "1264x1242"},
        OutputCase{"pcxEga", "--adapter E", "out.pcx", "pcxtoppm out.pcx", "", ""},
        OutputCase{"pcxCga", "--adapter C", "out.pcx", "pcxtoppm out.pcx", "", ""},
        OutputCase{"pcxHercules", "--adapter H", "out.pcx", "pcxtoppm out.pcx", "", ""},
        OutputCase{"img", "", "out.img", "gemtopbm out.img", "", ""},
        OutputCase{"png", "", "out.png", "pngtopnm out.png", "identify -verbose out.png",
                   "pHYs: x_res=11811, y_res=11811, units=1"},
        OutputCase{"pngOneBit", "", "out.png", "", "identify -verbose out.png", "png:IHDR.bit-depth-orig: 1"},
        OutputCase{"pbm", "", "out.pbm", "convert out.pbm pnm:-", "identify out.pbm", "PBM 1264x1242"},
        // pdftoppm's scaler drops a column now and then even at the image's own
        // resolution; poppler's cairo renderer draws the pixels as they are.
        OutputCase{"pdf", "", "out.pdf", "pdftocairo -r 300 -gray -png -singlefile out.pdf -", "pdfinfo out.pdf",
                   "303.36 x 298.08 pts"},
        OutputCase{"pdfImage", "", "out.pdf", "",
                   "pdfimages -list out.pdf", "1264  1242  gray    1   1  image  no         5  0   300   300"},
        OutputCase{"cut", "", "out.cut", "convert out.cut pnm:-", "identify out.cut", "CUT 1264x1242"},
        // No tool we know of reads these two; our own readers do.
        OutputCase{"ocr", "", "out.ocr", "", "", ""}, OutputCase{"msp", "", "out.msp", "", "", ""}),
    labelOf<OutputCase>);

// ---- the peers' files read by the converter ----

struct InputCase {
  const char* label;
  const char* make;    // makes the input from page.pbm
  const char* input;
  const char* decode;  // the peer's own decoding of the input, to standard output
};

class ReadsPeersFiles : public PeerCheck, public ::testing::WithParamInterface<InputCase> {};

// Where the peer cannot decode its own file, the converter refuses it too.
TEST_P(ReadsPeersFiles, AsThePeerDecodesThem) {
  const InputCase& c = GetParam();
  for (const NamedPage& named : threePages) {
    SCOPED_TRACE(named.name);
    writeFile(dir.path() / "page.pbm", must(formats::encodePbm(named.make())));
    const Outcome make = shell(dir.path(), c.make);
    ASSERT_EQ(make.status, 0) << make.err;
    const Outcome peer = shell(dir.path(), std::string(c.decode) + " > peer.pnm");
    const Outcome run = convertTool(dir.path(), std::string("--force ") + c.input + " back.pbm");
    if (peer.status != 0) {
      EXPECT_EQ(run.status, 1) << c.decode << " refuses the file: " << peer.err;
      continue;
    }
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(difference(readPicture(dir.path() / "peer.pnm"), readPicture(dir.path() / "back.pbm")), "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Peers, ReadsPeersFiles,
    ::testing::Values(
        InputCase{"pnmtotiffNone", "pnmtotiff -none page.pbm > in.tif", "in.tif", "tifftopnm in.tif"},
        InputCase{"pnmtotiffPackbits", "pnmtotiff -packbits page.pbm > in.tif", "in.tif", "tifftopnm in.tif"},
        InputCase{"pnmtotiffG3", "pnmtotiff -g3 page.pbm > in.tif", "in.tif", "tifftopnm in.tif"},
        // The fill order tag says the bits run the other way; libtiff honours it.
        InputCase{"pnmtotiffG3Lsb", "pnmtotiff -g3 -lsb2msb page.pbm > in.tif", "in.tif",
                  "tifftopnm -respectfillorder in.tif"},
        InputCase{"pnmtotiffG4", "pnmtotiff -g4 page.pbm > in.tif", "in.tif", "tifftopnm in.tif"},
        InputCase{"pnmtotiffLzw", "pnmtotiff -lzw page.pbm > in.tif", "in.tif", "tifftopnm in.tif"},
        InputCase{"pnmtotiffFlate", "pnmtotiff -flate page.pbm > in.tif", "in.tif", "tifftopnm in.tif"},
        InputCase{"tiffcpBigEndianNone", "pnmtotiff page.pbm > a.tif && tiffcp -B -c none a.tif in.tif", "in.tif",
                  "tifftopnm in.tif"},
        InputCase{"tiffcpStrips", "pnmtotiff page.pbm > a.tif && tiffcp -c none -r 7 a.tif in.tif", "in.tif",
                  "tifftopnm in.tif"},
        InputCase{"tiffcpTiledG4", "pnmtotiff page.pbm > a.tif && tiffcp -c g4 -t a.tif in.tif", "in.tif",
                  "convert in.tif pbm:-"},
        InputCase{"imagemagickTiff", "convert page.pbm -compress Group4 in.tif", "in.tif", "tifftopnm in.tif"},
        InputCase{"imagemagickGreyTiff", "convert page.pbm -depth 8 -type Grayscale -compress LZW in.tif", "in.tif",
                  "tifftopnm in.tif"},
        InputCase{"pnmtopng", "pnmtopng page.pbm > in.png", "in.png", "pngtopnm in.png"},
        InputCase{"imagemagickGreyPng", "convert page.pbm -define png:color-type=0 -define png:bit-depth=8 in.png",
                  "in.png", "pngtopnm in.png"},
        InputCase{"imagemagickColourPng", "convert page.pbm -type TrueColor -define png:color-type=2 in.png",
                  "in.png", "pngtopnm in.png"},
        InputCase{"imagemagickInterlacedPng", "convert page.pbm -interlace PNG in.png", "in.png", "pngtopnm in.png"},
        InputCase{"plainPbm", "pnmtoplainpnm page.pbm > in.pbm", "in.pbm", "pnmtopnm in.pbm"},
        InputCase{"pgm", "convert page.pbm -depth 8 pgm:in.pgm", "in.pgm", "pnmtopnm in.pgm"},
        InputCase{"ppm", "convert page.pbm -depth 16 ppm:in.ppm", "in.ppm", "pnmtopnm in.ppm"},
        InputCase{"ppmtopcx", "ppmtopcx page.pbm > in.pcx", "in.pcx", "pcxtoppm in.pcx"},
        InputCase{"ppmtopcxPlanes", "ppmtopcx -planes=4 page.pbm > in.pcx", "in.pcx", "pcxtoppm in.pcx"},
        InputCase{"ppmtopcxEightBit", "ppmtopcx -8bit page.pbm > in.pcx", "in.pcx", "pcxtoppm in.pcx"},
        InputCase{"imagemagickPcx", "convert page.pbm in.pcx", "in.pcx", "pcxtoppm in.pcx"},
        InputCase{"imagemagickBilevelPcx", "convert page.pbm -type Bilevel in.pcx", "in.pcx", "pcxtoppm in.pcx"},
        // pbmtogem writes a white run of more than 127 bytes with the count's top bit
        // set, which makes it a black run: gemtopbm refuses such files, and so do we.
        InputCase{"pbmtogem", "pbmtogem page.pbm > in.img", "in.img", "gemtopbm in.img"}),
    labelOf<InputCase>);

// ---- every page of a multi-page file ----

TEST_F(PeerCheck, EveryPageOfAMultiPageTiff) {
  for (const NamedPage& named : threePages) writeFile(dir.path() / (std::string(named.name) + ".pbm"), must(formats::encodePbm(named.make())));
  const Outcome make = shell(dir.path(),
                         "for p in text white noise; do pnmtotiff -g4 $p.pbm > $p.tif || exit 1; done && "
                         "tiffcp text.tif white.tif noise.tif three.tif");
  ASSERT_EQ(make.status, 0) << make.err;

  Outcome run = convertTool(dir.path(), "three.tif out.pbm");
  ASSERT_EQ(run.status, 0) << run.err;
  for (int n = 0; n < 3; ++n)
    EXPECT_EQ(difference(threePages[n].make(), readPicture(dir.path() / ("out-" + std::to_string(n + 1) + ".pbm"))), "")
        << threePages[n].name;

  run = convertTool(dir.path(), "three.tif out.pdf");
  ASSERT_EQ(run.status, 0) << run.err;
  const Outcome info = shell(dir.path(), "pdfinfo out.pdf");
  EXPECT_NE(info.out.find("Pages:           3"), std::string::npos) << info.out;

  run = convertTool(dir.path(), "--format g4 three.tif g4.tif");
  ASSERT_EQ(run.status, 0) << run.err;
  const Outcome split = shell(dir.path(), "tiffsplit g4.tif part- && ls part-*");
  EXPECT_EQ(split.out, "part-aaa.tif\npart-aab.tif\npart-aac.tif\n");
  for (int n = 0; n < 3; ++n)
    EXPECT_EQ(difference(threePages[n].make(), readPicture(dir.path() / ("part-aa" + std::string(1, "abc"[n]) + ".tif"))),
              "")
        << threePages[n].name;
}

}  // namespace
}  // namespace convert_test
