// The converter's command line: both forms, '-', batches, --force, --crop and the
// exit statuses with their messages.
#include "convert_fixture.h"
#include "formats/writers.h"

namespace convert_test {
namespace {

// The strings are run by a shell in the test's own folder, where $C is the converter. The
// arguments may therefore hold redirections as well as options, and a row with nothing to check
// afterwards uses the command "true".
struct CommandCase {
  const char* label;
  const char* setup;      // shell commands before the run
  const char* arguments;  // of the converter
  int status;
  const char* errHas;     // what standard error says (empty: nothing at all)
  const char* check;      // shell commands that must succeed afterwards
};

class CommandLine : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandLine, ExitsAndSays) {
  const CommandCase& c = GetParam();
  testing_support::TempDir dir;
  writeFile(dir.path() / "page.pbm", must(formats::encodePbm(textPage())));
  writeFile(dir.path() / "noise.pbm", must(formats::encodePbm(noisePage())));
  const Outcome setup = shell(dir.path(), c.setup);
  ASSERT_EQ(setup.status, 0) << setup.err;
  const Outcome run = shell(dir.path(), std::string("$C ") + c.arguments);
  EXPECT_EQ(run.status, c.status) << run.err;
  if (*c.errHas)
    EXPECT_NE(run.err.find(c.errHas), std::string::npos) << run.err;
  else
    EXPECT_EQ(run.err, "");
  const Outcome check = shell(dir.path(), c.check);
  EXPECT_EQ(check.status, 0) << c.check << "\n" << check.out << check.err;
  // No temporary file is ever left behind.
  EXPECT_EQ(shell(dir.path(), "find . -name '.*.*' -type f").out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Runs, CommandLine,
    ::testing::Values(
        CommandCase{"formatFromExtension", "", "page.pbm out.pcx", 0, "", "pcxtoppm out.pcx > /dev/null"},
        CommandCase{"formatOverExtension", "", "--format g4 page.pbm out.tif", 0, "",
                    "tiffinfo out.tif | grep -q 'CCITT Group 4'"},
        CommandCase{"standardInputAndOutput", "", "--format tif - - < page.pbm > out.tif", 0, "",
                    "$C out.tif back.pbm && cmp back.pbm page.pbm"},
        CommandCase{"batchWithJobs", "mkdir out && for i in 1 2 3 4 5 6 7 8; do cp noise.pbm n$i.pbm; done",
                    "-j 4 -d out --format png n1.pbm n2.pbm n3.pbm n4.pbm n5.pbm n6.pbm n7.pbm n8.pbm page.pbm", 0, "",
                    "test $(ls out | wc -l) = 9 && for i in 1 2 3 4 5 6 7 8; do pngtopnm out/n$i.png | cmp - noise.pbm "
                    "|| exit 1; done"},
        CommandCase{"batchGoesOnAfterAFailure", "mkdir out && echo hello > bad.png",
                    "-d out --format img page.pbm bad.png noise.pbm", 1, "bad.png: not a PNG",
                    "test -f out/page.img && test -f out/noise.img && test ! -e out/bad.img"},
        CommandCase{"tiffClaimingGiantStrips",
                    "echo 'SUkqACIAAACAGVRtwTDtRCZvO1CmNegNVsYIChhPSUkqAQ4AAAEDAAEAAAAFEAAAAQEDAAEAAAAEBgAAAgEDAAEAAAAIAAAAAwEDAAEAAAAFAAAABgEDAAEAANAAAAAOAQIAAAEAAAABAAAADQECAAkAAADQAAAADgECABMAAADaAAAAEQEEAAEAAAAIAAAAFQEDAAEAAAABMQAAFgEDAAEAAABmBgAAFwEEAAEAAAAZAAAAHCUBAwABAAAAAQAAACgBAwABAAAAAgAAAAC0AAAAdGlueS5wZ20AAGNvbnZlcnRlZCAhAE0gZgA=' | base64 -d > giant.tif",
                    "giant.tif out.pbm", 1, "giant.tif: broken TIFF", "test ! -e out.pbm"},
        CommandCase{"missingInput", "", "nothing.png out.tif", 1, "nothing.png: No such file or directory",
                    "test ! -e out.tif"},
        CommandCase{"existingFileKept", "echo old > out.tif", "page.pbm out.tif", 1,
                    "out.tif exists (--force replaces it)", "test \"$(cat out.tif)\" = old"},
        CommandCase{"existingFileForced", "echo old > out.tif", "--force page.pbm out.tif", 0, "",
                    "$C out.tif back.pbm && cmp back.pbm page.pbm"},
        CommandCase{"sameOutputTwice", "mkdir a b out && cp page.pbm a/x.pbm && cp noise.pbm b/x.pbm",
                    "-d out --format pbm a/x.pbm b/x.pbm", 1, "b/x.pbm: another input is also written to out/x.pbm",
                    "cmp out/x.pbm page.pbm"},
        CommandCase{"largerThanThePage", "pnmcat -lr page.pbm page.pbm > wide.pbm", "wide.pbm out.tif", 1,
                    "wide.pbm: the picture is 2528 x 1242 pixels, larger than the page (1264 x 1242)",
                    "test ! -e out.tif"},
        CommandCase{
            "hugePngRefusedByItsHeader",
            "printf '\\211PNG\\r\\n\\032\\n\\0\\0\\0\\rIHDR\\0\\0\\100\\0\\0\\0\\100\\0\\1\\0\\0\\0\\0"
            "\\0\\0\\0\\0' > huge.png",
            "huge.png out.tif", 1,
            "huge.png: the picture is 16384 x 16384 pixels, larger than the page (1264 x 1242)",
            "test ! -e out.tif"},
        CommandCase{"hugePngCropped",
                    "printf "
                    "'\\211PNG\\r\\n\\032\\n\\0\\0\\0\\rIHDR\\0\\0\\100\\0\\0\\0\\100\\0\\1\\0\\0\\0\\0\\0\\0"
                    "\\0\\0' > huge.png",
                    "--crop 0,0,64,64 huge.png out.tif", 1, "huge.png: broken PNG", "test ! -e out.tif"},
        CommandCase{"cropOfALargerOne", "pnmcat -lr page.pbm noise.pbm > wide.pbm",
                    "--crop 1264,0,1264,1242 wide.pbm out.msp", 0, "", "$C out.msp back.pbm && cmp back.pbm noise.pbm"},
        CommandCase{"cropPastThePicture", "", "--crop 1200,0,100,10 page.pbm out.tif", 0,
                    "reaches past the picture's edge (1264 x 1242): taking 1200,0,64,10", "test -s out.tif"},
        CommandCase{"cropOutsideThePicture", "", "--crop 1300,0,100,10 page.pbm out.tif", 1,
                    "lies outside the picture (1264 x 1242)", "test ! -e out.tif"},
        CommandCase{"unwritableFolder", "", "page.pbm no/such/out.tif", 1, "cannot write no/such/out.tif", "true"},
        CommandCase{"manyPagesToOneStandardOutput",
                    "pnmtotiff page.pbm > a.tif && pnmtotiff noise.pbm > b.tif && tiffcp a.tif b.tif two.tif",
                    "--format png two.tif -", 1, "2 pages do not fit one .png file on standard output", "true"},
        CommandCase{"manyPagesAsPbmStream",
                    "pnmtotiff page.pbm > a.tif && pnmtotiff noise.pbm > b.tif && tiffcp a.tif b.tif two.tif",
                    "--format pbm two.tif - > both.pbm", 0, "", "cat page.pbm noise.pbm | cmp - both.pbm"},
        CommandCase{
            "truncatedManyPageTiff",
            "pnmtotiff page.pbm > a.tif && pnmtotiff noise.pbm > b.tif && tiffcp a.tif b.tif two.tif && "
            "head -c $(( $(tiffdump two.tif | sed -n 's/^Directory 1: offset \\([0-9]*\\).*/\\1/p') + 2 )) "
            "two.tif > cut.tif",
            "--format pbm cut.tif - > pages.pbm", 1,
            "tessaron-convert: page 2 of cut.tif: broken directory; 1 page read", "cmp pages.pbm page.pbm"},
        CommandCase{
            "pdfOfAResolutionUnderHalfADot",
            "pnmtotiff page.pbm > low.tif && tiffset -s 282 0.3 low.tif && tiffset -s 283 0.3 low.tif && "
            "pnmtopng -size '1 1 1' noise.pbm > metre.png && mkdir out",
            "-d out --format pdf low.tif page.pbm metre.png", 0,
            "low.tif: page 1: no sheet at 0.3 x 0.3 dpi; made at 300 dpi",
            "grep -qa 'MediaBox \\[0 0 303.36 298.08\\]' out/low.pdf && test -s out/page.pdf && "
            "grep -qa 'MediaBox \\[0 0 303.36 298.08\\]' out/metre.pdf"},
        CommandCase{"tagOfTheEditorsTiff", "", "--tag 5 page.pbm out.tif", 0, "",
                    "tiffdump out.tif | grep -q '(285) SHORT (3) 1<5>'"},
        CommandCase{"tagCarriedOver", "$C --tag 9 page.pbm a.tif", "a.tif b.tif", 0, "",
                    "tiffdump b.tif | grep -q '(285) SHORT (3) 1<9>'"},
        CommandCase{"progressOnATerminal", "mkdir out",
                    "-d out --format pbm page.pbm noise.pbm 2>/dev/null; script -qec \"$C -d out --force --format pbm "
                    "page.pbm noise.pbm\" /dev/null > tty.txt",
                    0, "", "grep -q '2/2 noise.pbm' tty.txt"},
        CommandCase{"badOption", "", "--shiny page.pbm out.tif", 2, "unknown option --shiny", "test ! -e out.tif"},
        CommandCase{"noOutput", "", "page.pbm", 2, "no output (or -d DIR)", "true"},
        CommandCase{"severalInputsWithoutFolder", "", "page.pbm noise.pbm out.pcx", 2,
                    "more than one input needs -d DIR", "true"},
        CommandCase{"folderWithoutFormat", "mkdir out", "-d out page.pbm", 2, "-d needs --format", "true"},
        CommandCase{"unknownExtension", "", "page.pbm out.xyz", 2, "the extension names no format", "true"},
        CommandCase{"standardOutputWithoutFormat", "", "page.pbm -", 2, "standard output needs --format", "true"},
        CommandCase{"standardInputTwice", "mkdir out", "-d out --format tif - -", 2, "given more than once", "true"},
        CommandCase{"badThreshold", "", "--threshold 256 page.pbm out.tif", 2, "not a threshold from 0 to 255", "true"},
        CommandCase{"badCrop", "", "--crop 1,2,0,4 page.pbm out.tif", 2, "not a part X,Y,W,H", "true"},
        CommandCase{"badAdapter", "", "--adapter X page.pbm out.pcx", 2, "not an adapter letter", "true"},
        CommandCase{"badTag", "", "--tag -1 page.pbm out.tif", 2, "not a tag value", "true"},
        CommandCase{"badJobs", "", "-j many page.pbm out.tif", 2, "not a number of jobs", "true"},
        CommandCase{"badFormat", "", "--format gif page.pbm out.gif", 2, "'gif' is not a format", "true"}),
    labelOf<CommandCase>);

// A disk that cannot take the file: the write fails with its reason, the old file stays
// and no temporary file is left, whether the file is written as it is made (the
// editor's formats) or whole (PNG).
struct FullDiskCase {
  const char* label;
  const char* output;
};

class FullDisk : public ::testing::TestWithParam<FullDiskCase> {};

TEST_P(FullDisk, LeavesTheOldFile) {
  testing_support::TempDir dir;
  writeFile(dir.path() / "page.pbm", must(formats::encodePbm(textPage())));
  const std::string output = GetParam().output;
  ASSERT_EQ(shell(dir.path(), "echo old > " + output).status, 0);
  // Files of at most 4 KB; the signal of a larger write ignored, so that the write fails.
  const Outcome run = shell(dir.path(), "trap '' XFSZ; ulimit -f 8; $C --force page.pbm " + output);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("cannot write " + output + ": File too large"), std::string::npos) << run.err;
  EXPECT_EQ(shell(dir.path(), "cat " + output).out, "old\n");
  EXPECT_EQ(shell(dir.path(), "find . -name '.*.*' -type f").out, "");
}

INSTANTIATE_TEST_SUITE_P(Outputs, FullDisk,
                         ::testing::Values(FullDiskCase{"editorFormatAsItIsMade", "out.img"},
                                           FullDiskCase{"wholeFile", "out.png"}),
                         labelOf<FullDiskCase>);

// A new file gets the mode any new file gets under the caller's umask, in the editor's
// formats (written as made) and the others.
struct ModeCase {
  const char* label;
  const char* umask;
  const char* output;
  const char* mode;
};

class NewFileMode : public ::testing::TestWithParam<ModeCase> {};

TEST_P(NewFileMode, FollowsTheUmask) {
  testing_support::TempDir dir;
  writeFile(dir.path() / "page.pbm", must(formats::encodePbm(textPage())));
  const ModeCase& c = GetParam();
  const Outcome run =
      shell(dir.path(), std::string("umask ") + c.umask + "; $C page.pbm " + c.output + " && stat -c %a " + c.output);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, std::string(c.mode) + "\n");
}

// The expected modes are 666 with the umask's bits taken away: 022 leaves 644, 077 leaves 600 and
// 002 leaves 664. A file created with a fixed private mode would show 600 in all three rows and
// fail two of them.
INSTANTIATE_TEST_SUITE_P(Umasks, NewFileMode,
                         ::testing::Values(ModeCase{"groupReadable", "022", "out.tif", "644"},
                                           ModeCase{"private", "077", "out.img", "600"},
                                           ModeCase{"groupWritablePng", "002", "out.png", "664"}),
                         labelOf<ModeCase>);

// Grey becomes line art by the threshold, or by error diffusion.
struct GreyCase {
  const char* label;
  const char* arguments;
  // Both bounds are inclusive, and equal ones demand an exact count.
  int inkedLow, inkedHigh;  // black pixels of the 256 x 100 ramp
};

class GreyPictures : public ::testing::TestWithParam<GreyCase> {};

TEST_P(GreyPictures, BecomeLineArt) {
  testing_support::TempDir dir;
  // Grey 0 to 255 from left to right.
  std::string pgm = "P5\n256 100\n255\n";
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 256; ++x) pgm += static_cast<char>(x);
  writeFile(dir.path() / "ramp.pgm", std::vector<uint8_t>(pgm.begin(), pgm.end()));
  const Outcome run = convertTool(dir.path(), std::string(GetParam().arguments) + " ramp.pgm out.pbm");
  ASSERT_EQ(run.status, 0) << run.err;
  const formats::Picture p = readPicture(dir.path() / "out.pbm");
  int inked = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) inked += !p.white(x, y);
  EXPECT_GE(inked, GetParam().inkedLow);
  EXPECT_LE(inked, GetParam().inkedHigh);
}

// A pixel is ink when its grey is below the threshold: 100 inks columns 0 to 99, which is 100 x
// 100 = 10000 pixels, and 0 inks none. The automatic range of 12700 to 12900 allows a threshold
// from 127 to 129. Dithering is only near 12800, half of the 25600 pixels, because the carried
// error does not come out even.
INSTANTIATE_TEST_SUITE_P(Rules, GreyPictures,
                         ::testing::Values(GreyCase{"threshold100", "--threshold 100", 10000, 10000},
                                           GreyCase{"thresholdZeroInksNothing", "--threshold 0", 0, 0},
                                           GreyCase{"automatic", "", 12700, 12900},
                                           // Half the ramp's area is ink, spread over the whole of it.
                                           GreyCase{"dither", "--dither --threshold 128", 12400, 13200}),
                         labelOf<GreyCase>);

TEST(GreyPictures, DitherSpreadsInkOverTheGreys) {
  testing_support::TempDir dir;
  std::string pgm = "P5\n64 64\n255\n" + std::string(64 * 64, static_cast<char>(192));
  writeFile(dir.path() / "grey.pgm", std::vector<uint8_t>(pgm.begin(), pgm.end()));
  ASSERT_EQ(convertTool(dir.path(), "--dither --threshold 128 grey.pgm out.pbm").status, 0);
  const formats::Picture p = readPicture(dir.path() / "out.pbm");
  int inked = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) inked += !p.white(x, y);
  // A quarter of a grey of 192 is ink.
  EXPECT_NEAR(inked, 64 * 64 / 4, 64);
}

}  // namespace
}  // namespace convert_test
