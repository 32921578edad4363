// The converter's photographs and document tools, checked against tools no one here
// wrote where there is one: djpeg's decoding, ImageMagick's turns and its own deskew
// estimate, cwebp's lossless pictures.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <random>

#include "convert_fixture.h"
#include "formats/writers.h"

namespace convert_test {
namespace {

class DocTools : public ::testing::Test {
 protected:
  testing_support::TempDir dir;
  void put(const char* name, const formats::Picture& p) { writeFile(dir.path() / name, must(formats::encodePbm(p))); }
  void need(std::initializer_list<const char*> tools) {
    for (const char* tool : tools)
      if (!havePeer(tool)) GTEST_SKIP() << tool << " is not installed";
  }
  Outcome run(const std::string& arguments) { return convertTool(dir.path(), arguments); }
};

void setInk(formats::Picture& p, int x, int y) { p.row(y)[x / 8] &= static_cast<uint8_t>(~(0x80 >> (x % 8))); }
void setPaper(formats::Picture& p, int x, int y) { p.row(y)[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8)); }

// Each pixel of the page made a 2 x 2 block.
formats::Picture doubled(const formats::Picture& p) {
  formats::Picture out = must(formats::blankLineArt(p.width * 2, p.height * 2));
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x)
      if (!p.white(x / 2, y / 2)) setInk(out, x, y);
  return out;
}

int inkCount(const formats::Picture& p) {
  int n = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) n += !p.white(x, y);
  return n;
}

// ---- photographs ----

// djpeg -grayscale gives the luma our reader decodes; made line art by the same rule
// (a threshold, Otsu's, the dither), both must agree bit for bit.
TEST_F(DocTools, JpegEqualsDjpegThresholdedBySameRule) {
  need({"djpeg", "convert"});
  struct Picture {
    const char* label;
    const char* make;
  } pictures[] = {
      {"grey", "convert -size 640x480 gradient:black-white -swirl 90 -quality 80 in.jpg"},
      {"colour", "convert -size 640x480 gradient:red-blue -swirl 120 -sampling-factor 2x2 -quality 75 in.jpg"},
      {"progressive", "convert -size 641x479 plasma:fractal -seed 4 -interlace JPEG -quality 70 in.jpg"},
  };
  for (const Picture& picture : pictures) {
    SCOPED_TRACE(picture.label);
    ASSERT_EQ(shell(dir.path(), picture.make).status, 0);
    ASSERT_EQ(shell(dir.path(), "djpeg -grayscale -pnm in.jpg > peer.pgm").status, 0);
    for (const char* rule : {"--threshold 128", "--threshold auto", "--dither"}) {
      SCOPED_TRACE(rule);
      const Outcome ours = run(std::string(rule) + " --force in.jpg ours.pbm");
      ASSERT_EQ(ours.status, 0) << ours.err;
      EXPECT_EQ(ours.err, "");
      ASSERT_EQ(run(std::string(rule) + " --force peer.pgm peer.pbm").status, 0);
      EXPECT_EQ(difference(readPicture(dir.path() / "peer.pbm"), readPicture(dir.path() / "ours.pbm")), "");
    }
  }
}

TEST_F(DocTools, ResolutionOfJpegAndWebp) {
  need({"convert", "tiffinfo"});
  struct Case {
    const char* make;
    const char* resolution;  // as tiffinfo says it
  } cases[] = {
      {"convert -size 200x100 xc:white -density 300 -units PixelsPerInch in.jpg", "Resolution: 300, 300 pixels/inch"},
      {"convert -size 200x100 xc:white -density 200x100 -units PixelsPerInch in.jpg", "Resolution: 200, 100 pixels/inch"},
      // JFIF holds whole dots a centimetre.
      {"convert -size 200x100 xc:white -density 118 -units PixelsPerCentimeter in.jpg",
       "Resolution: 299.72, 299.72 pixels/inch"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.make);
    ASSERT_EQ(shell(dir.path(), c.make).status, 0);
    ASSERT_EQ(run("--force in.jpg out.g4").status, 0);
    const Outcome info = shell(dir.path(), "tiffinfo out.g4");
    EXPECT_NE(info.out.find(c.resolution), std::string::npos) << info.out;
  }
}

// A lossless WebP of the page reads back as the page; a transparent part is paper.
TEST_F(DocTools, LosslessWebpIsThePage) {
  need({"cwebp", "convert"});
  const formats::Picture page = textPage();
  writeFile(dir.path() / "page.png", must(formats::encodePng(page)));
  ASSERT_EQ(shell(dir.path(), "cwebp -quiet -lossless page.png -o page.webp").status, 0);
  const Outcome r = run("page.webp out.pbm");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(difference(page, readPicture(dir.path() / "out.pbm")), "");
  ASSERT_EQ(shell(dir.path(), "convert -size 64x32 xc:none -fill black -draw 'rectangle 0,0 31,31' t.png && "
                              "cwebp -quiet -lossless -exact t.png -o t.webp").status, 0);
  ASSERT_EQ(run("--threshold 128 t.webp t.pbm").status, 0);
  const formats::Picture t = readPicture(dir.path() / "t.pbm");
  EXPECT_FALSE(t.white(5, 5));
  EXPECT_TRUE(t.white(40, 5)) << "transparent is paper";
}

// A damaged photograph: one line naming it, status 1, no output left.
TEST_F(DocTools, BrokenPhotographsAreRefused) {
  need({"convert", "cwebp"});
  ASSERT_EQ(shell(dir.path(), "convert -size 300x300 plasma: -quality 80 good.jpg && cwebp -quiet good.jpg -o good.webp && "
                              "head -c 600 good.jpg > cut.jpg && head -c 100 good.webp > cut.webp && "
                              "printf '\\377\\330\\377\\340' > bare.jpg && printf 'RIFF\\0\\0\\0\\0WEBPVP8 ' > bare.webp")
                .status,
            0);
  for (const char* name : {"bare.jpg", "bare.webp", "cut.webp"}) {
    SCOPED_TRACE(name);
    const Outcome r = run(std::string(name) + " out.pbm");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(std::string("tessaron-convert: ") + name + ": "), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_FALSE(fs::exists(dir.path() / "out.pbm"));
  }
  // A JPEG cut short decodes what it holds (the rest grey), as djpeg does.
  const Outcome cut = run("cut.jpg out.pbm");
  EXPECT_EQ(cut.status, 0) << cut.err;
}

// ---- size ----

// A 1-bit picture twice the page: by area coverage, each 2 x 2 block is its pixel.
TEST_F(DocTools, FitAndScaleLineArtByAreaCoverage) {
  const formats::Picture page = textPage();
  put("big.pbm", doubled(page));
  const Outcome fit = run("--fit big.pbm fit.pbm");
  ASSERT_EQ(fit.status, 0) << fit.err;
  EXPECT_NE(fit.err.find("fitted to the page: 2528 x 2484 pixels scaled to 1264 x 1242"), std::string::npos)
      << fit.err;
  EXPECT_EQ(difference(page, readPicture(dir.path() / "fit.pbm")), "");
  ASSERT_EQ(run("--scale 50 big.pbm half.pbm").status, 0);
  EXPECT_EQ(difference(page, readPicture(dir.path() / "half.pbm")), "");
  put("page.pbm", page);
  ASSERT_EQ(run("--crop 0,0,600,600 --scale 200 -f pbm page.pbm - | $C --scale 50 - back.pbm").status, 0);
  EXPECT_EQ(difference(must(formats::cropped(page, 0, 0, 600, 600)), readPicture(dir.path() / "back.pbm")), "");
  // A picture within the page is left as it is by --fit, and said nothing of.
  const Outcome within = run("--fit page.pbm same.pbm");
  EXPECT_EQ(within.err, "");
  EXPECT_EQ(difference(page, readPicture(dir.path() / "same.pbm")), "");
}

// Grey is averaged before the threshold: rows of 50 and 150 make 100 all over, where
// dropping rows would leave stripes.
TEST_F(DocTools, FitAveragesGreyBeforeTheThreshold) {
  std::string pgm = "P5\n2528 2484\n255\n";
  for (int y = 0; y < 2484; ++y) pgm += std::string(2528, static_cast<char>(y % 2 ? 150 : 50));
  writeFile(dir.path() / "grey.pgm", std::vector<uint8_t>(pgm.begin(), pgm.end()));
  struct Case {
    const char* threshold;
    bool black;
  } cases[] = {{"101", true}, {"100", false}};
  for (const Case& c : cases) {
    ASSERT_EQ(run(std::string("--force --fit --threshold ") + c.threshold + " grey.pgm out.pbm").status, 0);
    const formats::Picture out = readPicture(dir.path() / "out.pbm");
    EXPECT_EQ(out.width, 1264);
    EXPECT_EQ(out.height, 1242);
    EXPECT_EQ(inkCount(out), c.black ? out.width * out.height : 0) << c.threshold;
  }
}

TEST_F(DocTools, CropPastTheEdgeTakesThePartInside) {
  put("page.pbm", textPage());
  const Outcome past = run("--crop 1200,1200,500,500 page.pbm part.pbm");
  ASSERT_EQ(past.status, 0) << past.err;
  EXPECT_NE(past.err.find("page.pbm: the part 1200,1200,500,500 reaches past the picture's edge (1264 x 1242): "
                          "taking 1200,1200,64,42"),
            std::string::npos)
      << past.err;
  const formats::Picture part = readPicture(dir.path() / "part.pbm");
  EXPECT_EQ(part.width, 64);
  EXPECT_EQ(part.height, 42);
  const Outcome outside = run("--crop 1300,0,10,10 page.pbm none.pbm");
  EXPECT_EQ(outside.status, 1);
  EXPECT_NE(outside.err.find("lies outside the picture (1264 x 1242)"), std::string::npos) << outside.err;
  EXPECT_FALSE(fs::exists(dir.path() / "none.pbm"));
}

// A crop of a raw PBM file reads only the part's rows; read whole from standard input it
// must come out the same, bytes and words, and as formats::cropped makes it.
TEST_F(DocTools, CropOfAPbmFileIsTheCropOfTheWholePicture) {
  const formats::Picture source = must(formats::cropped(noisePage(), 3, 0, 1261, 1000));
  const std::vector<uint8_t> pbm = must(formats::encodePbm(source));
  const std::string header = "P4\n1261 1000\n";
  ASSERT_EQ(std::string(pbm.begin(), pbm.begin() + header.size()), header);
  std::vector<uint8_t> commented(header.begin(), header.begin() + 3);
  const std::string comment = "#" + std::string(5000, 'c') + "\n";  // a header past the first read
  commented.insert(commented.end(), comment.begin(), comment.end());
  commented.insert(commented.end(), pbm.begin() + 3, pbm.end());
  writeFile(dir.path() / "p.pbm", pbm);
  writeFile(dir.path() / "commented.pbm", commented);
  writeFile(dir.path() / "short.pbm", std::vector<uint8_t>(pbm.begin(), pbm.end() - 100));
  struct Case {
    const char* file;
    const char* crop;
    const char* output;
    int status;
    const char* said;  // in standard error; "" for nothing
  } cases[] = {
      {"p.pbm", "0,0,1264,1242", "out.tif", 0, "taking 0,0,1261,1000"},
      {"p.pbm", "8,16,400,300", "out.pbm", 0, ""},
      {"p.pbm", "5,3,1000,900", "out.img", 0, ""},
      {"p.pbm", "13,999,1248,1", "out.pcx", 0, ""},
      {"p.pbm", "1253,500,20,20", "out.tif", 0, "taking 1253,500,8,20"},
      {"p.pbm", "1260,0,1,1000", "out.pbm", 0, ""},
      {"p.pbm", "1261,0,5,5", "out.tif", 1, "lies outside the picture (1261 x 1000)"},
      {"p.pbm", "0,1000,5,5", "out.tif", 1, "lies outside the picture (1261 x 1000)"},
      {"commented.pbm", "7,9,300,200", "out.pbm", 0, ""},
      {"short.pbm", "0,0,10,10", "out.pbm", 1, "the picture data end early"},
  };
  auto unnamed = [](std::string err, const std::string& name) {
    for (std::size_t at; (at = err.find(name)) != std::string::npos;) err.replace(at, name.size(), "IN");
    return err;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.crop + " " + c.output);
    const std::string out = c.output, viaStdin = std::string("stdin-") + c.output;
    const Outcome byRows = run(std::string("--force --crop ") + c.crop + " " + c.file + " " + out);
    const Outcome whole = run(std::string("--force --crop ") + c.crop + " - " + viaStdin + " < " + c.file);
    EXPECT_EQ(byRows.status, c.status) << byRows.err;
    EXPECT_EQ(whole.status, c.status) << whole.err;
    EXPECT_EQ(unnamed(byRows.err, c.file), unnamed(whole.err, "standard input"));
    if (*c.said) {
      EXPECT_NE(byRows.err.find(c.said), std::string::npos) << byRows.err;
    }
    if (c.status != 0) {
      EXPECT_FALSE(fs::exists(dir.path() / out));
      continue;
    }
    EXPECT_EQ(readFile(dir.path() / out), readFile(dir.path() / viaStdin));
    if (out.ends_with(".pbm")) {  // the editor's formats round the width up to a byte
      int x = 0, y = 0, w = 0, h = 0;
      ASSERT_EQ(std::sscanf(c.crop, "%d,%d,%d,%d", &x, &y, &w, &h), 4);
      const formats::Picture expected =
          must(formats::cropped(source, x, y, std::min(w, source.width - x), std::min(h, source.height - y)));
      EXPECT_EQ(difference(expected, readPicture(dir.path() / out)), "");
    }
    fs::remove(dir.path() / out);
    fs::remove(dir.path() / viaStdin);
  }
}

// A 16384 x 16384 PBM, all paper but a few rows of known bytes (the rest a hole in a
// sparse file), cropped to the page: the part holds those rows where they were written.
TEST_F(DocTools, LargePbmCroppedToThePageKeepsItsRows) {
  constexpr int side = 16384;
  constexpr std::size_t stride = side / 8;
  const std::string header = "P4\n16384 16384\n";
  const fs::path big = dir.path() / "big.pbm";
  {
    std::FILE* f = std::fopen(big.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(header.data(), 1, header.size(), f);
    std::fclose(f);
  }
  fs::resize_file(big, header.size() + stride * side);
  std::mt19937 random(32);
  struct Written {
    int y;
    std::vector<uint8_t> bytes;
  };
  std::vector<Written> written;
  std::FILE* f = std::fopen(big.c_str(), "r+b");
  ASSERT_NE(f, nullptr);
  for (int y : {0, 1, 2, 617, 1240, 1241, 1242, 9000, side - 1}) {
    Written row{y, std::vector<uint8_t>(stride)};
    for (uint8_t& b : row.bytes) b = static_cast<uint8_t>(random());
    std::fseek(f, static_cast<long>(header.size() + stride * static_cast<std::size_t>(y)), SEEK_SET);
    std::fwrite(row.bytes.data(), 1, stride, f);
    written.push_back(std::move(row));
  }
  std::fclose(f);
  struct Case {
    int x, y;
  } cases[] = {{0, 0}, {5, 2}, {side - 1264, 617}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    const std::string crop = std::to_string(c.x) + "," + std::to_string(c.y) + ",1264,1242";
    const Outcome cut = run("--force --crop " + crop + " big.pbm out.tif");
    ASSERT_EQ(cut.status, 0) << cut.err;
    EXPECT_EQ(cut.err, "");
    formats::Picture expected = must(formats::blankLineArt(1264, 1242));
    for (const Written& row : written) {
      if (row.y < c.y || row.y >= c.y + 1242) continue;
      for (int x = 0; x < 1264; ++x)
        if (row.bytes[static_cast<std::size_t>(c.x + x) / 8] & (0x80 >> ((c.x + x) % 8))) setInk(expected, x, row.y - c.y);
    }
    EXPECT_EQ(difference(expected, readPicture(dir.path() / "out.tif")), "");
  }
}

// ---- cleaning ----

double angleSaid(const std::string& err) {
  const std::size_t at = err.find("skew ");
  return at == std::string::npos ? NAN : std::atof(err.c_str() + at + 5);
}

// A page turned by ImageMagick by a known angle: the skew found within 0.1 degree of
// it (ImageMagick's own -deskew estimate printed beside), and the page straightened
// close to the page.
TEST_F(DocTools, DeskewFindsImageMagicksTurn) {
  need({"convert"});
  const formats::Picture page = textPage();
  put("page.pbm", page);
  for (const double angle : {3.0, -7.0, 0.5, -0.3, 9.5, -10.0}) {
    SCOPED_TRACE(angle);
    char make[200];
    std::snprintf(make, sizeof make,
                  "convert page.pbm -background white -rotate %g +repage -gravity center -crop 1264x1242+0+0 +repage "
                  "-threshold 50%% turned.pbm",
                  angle);
    ASSERT_EQ(shell(dir.path(), make).status, 0);
    const Outcome r = run("--force --deskew turned.pbm straight.pbm");
    ASSERT_EQ(r.status, 0) << r.err;
    const double found = angleSaid(r.err);
    EXPECT_NEAR(found, angle, 0.1) << r.err;
    const Outcome theirs = shell(dir.path(), "convert turned.pbm -deskew 40% -format '%[deskew:angle]' info:");
    std::printf("turned %+.2f: ours %+.3f, ImageMagick -deskew %s\n", angle, found, theirs.out.c_str());
    // Straightened, the ink lies where the page's does: within 2 pixels of the page's
    // ink (two turns move a thin stroke by a pixel or so), over the middle of the page
    // that both turns keep.
    const formats::Picture straight = readPicture(dir.path() / "straight.pbm");
    int ink = 0, near = 0;
    for (int y = 150; y < 1092; ++y)
      for (int x = 150; x < 1114; ++x) {
        if (straight.white(x, y)) continue;
        ++ink;
        bool close = false;
        for (int dy = -2; dy <= 2 && !close; ++dy)
          for (int dx = -2; dx <= 2 && !close; ++dx) close = !page.white(x + dx, y + dy);
        near += close;
      }
    EXPECT_GT(ink, 1000);
    EXPECT_GE(near, ink * 98 / 100);
  }
  // Nothing to find on blank paper or on noise: left as it is, and said so.
  put("white.pbm", whitePage());
  const Outcome blank = run("--deskew white.pbm w.pbm");
  EXPECT_NE(blank.err.find("no clear skew, the page is left as it is"), std::string::npos) << blank.err;
  EXPECT_EQ(difference(whitePage(), readPicture(dir.path() / "w.pbm")), "");
}

// Specks (and holes) of at most N pixels go; the rest of the page stays as it was.
TEST_F(DocTools, DespeckleAndBorder) {
  formats::Picture page = textPage();
  // Black blocks to punch holes in, well away from the text's left margin.
  for (int y = 1100; y < 1200; ++y)
    for (int x = 20; x < 220; ++x) setInk(page, x, y);
  put("clean.pbm", page);
  formats::Picture dirty = page;
  std::mt19937 random(7);
  int specks = 0, holes = 0;
  for (int n = 0; n < 400; ++n) {
    const int x = 2 + static_cast<int>(random() % 1258), y = 2 + static_cast<int>(random() % 1236);
    // A speck of 1 to 3 pixels on paper, alone; a hole inside the block.
    bool alone = true;
    for (int dy = -2; dy <= 3; ++dy)
      for (int dx = -2; dx <= 3; ++dx) alone = alone && page.white(x + dx, y + dy) && dirty.white(x + dx, y + dy);
    if (alone) {
      setInk(dirty, x, y);
      if (n % 3) setInk(dirty, x + 1, y);
      if (n % 3 == 2) setInk(dirty, x, y + 1);
      ++specks;
    }
  }
  for (int n = 0; n < 40; ++n) {
    setPaper(dirty, 30 + (n % 10) * 18, 1110 + (n / 10) * 20);
    ++holes;
  }
  ASSERT_GT(specks, 100);
  put("dirty.pbm", dirty);
  ASSERT_EQ(run("--despeckle 3 --despeckle-white 2 clean.pbm clean-out.pbm").status, 0);
  const Outcome r = run("--despeckle 3 --despeckle-white 2 dirty.pbm dirty-out.pbm");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(difference(readPicture(dir.path() / "clean-out.pbm"), readPicture(dir.path() / "dirty-out.pbm")), "");
  // The text's own strokes are larger than 3 pixels: the clean page keeps nearly all of
  // its ink.
  EXPECT_GT(inkCount(readPicture(dir.path() / "clean-out.pbm")), inkCount(page) * 99 / 100);

  // Black margins as a scanner leaves them: gone, the page inside untouched (the part of
  // the page above its ruler, which runs to the bottom edge).
  const formats::Picture inside = must(formats::cropped(textPage(), 0, 0, 1264, 1100));
  formats::Picture framed = inside;
  int left = framed.width, top = framed.height, right = 0, bottom = 0;
  for (int y = 0; y < framed.height; ++y)
    for (int x = 0; x < framed.width; ++x)
      if (!framed.white(x, y)) {
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
      }
  // Margins short of the page's ink by 2 pixels, one of them only part of an edge.
  const int margin = std::min({left, top, framed.width - 1 - right, framed.height - 1 - bottom}) - 2;
  ASSERT_GE(margin, 2);
  for (int y = 0; y < framed.height; ++y)
    for (int x = 0; x < framed.width; ++x)
      if (x < margin || y < margin || x >= framed.width - margin || (y >= framed.height - margin && x < 300))
        setInk(framed, x, y);
  put("framed.pbm", framed);
  ASSERT_EQ(run("--border framed.pbm unframed.pbm").status, 0);
  EXPECT_EQ(difference(inside, readPicture(dir.path() / "unframed.pbm")), "");
}

// The options' mistakes: one line each, ending with the pointer to --help.
TEST_F(DocTools, BadValuesAreOneLine) {
  put("page.pbm", textPage());
  for (const char* arguments : {"--scale 0", "--scale 2000", "--scale x", "--despeckle -1", "--despeckle 1.5",
                                "--despeckle-white", "--fit=1", "--bogus"}) {
    SCOPED_TRACE(arguments);
    const Outcome r = run(std::string(arguments) + " page.pbm out.pbm");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find(" (see --help)\n"), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace convert_test
