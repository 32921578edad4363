#include "app/title_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "app/startup.h"
#include "support/editor_run.h"
#include "pc/mouse.h"
#include "pc/video.h"
#include "ui/fonts.h"
#include "ui/messages.h"

namespace tess {
namespace {

namespace fs = std::filesystem;
using tess::testing::EditorRun;

// Both corners belong to the part, hence the + 1: columns 0 to 9 give a width of 10. They must lie
// inside f. Pixels are appended row by row.
pc::Frame crop(const pc::Frame& f, int x0, int y0, int x1, int y1) {
  pc::Frame out;
  out.width = x1 - x0 + 1;
  out.height = y1 - y0 + 1;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) out.pixels.push_back(f.at(x, y));
  return out;
}

// The bounds come from the running editor's layout, so one helper serves both adapters.
pc::Frame drawingArea(const EditorRun& run, const pc::Frame& f) {
  const ScreenLayout& l = run.ed->display.layout;
  return crop(f, l.drawLeft, l.drawTop, l.drawRight, l.drawBottom);
}

// Any nonzero pixel value counts as white; a frame without pixels passes too.
bool allWhite(const pc::Frame& f) {
  return std::all_of(f.pixels.begin(), f.pixels.end(), [](uint8_t p) { return p != 0; });
}

struct TitleCase {
  const char* name;
  pc::AdapterKind kind;
};

class TitleScreenTest : public ::testing::TestWithParam<TitleCase> {};

// The title over the white page until the mouse moves; then the page again.
TEST_P(TitleScreenTest, ShownUntilTheMouseMoves) {
  EditorRun run(GetParam().kind);
  run.build();
  pc::Frame shown;
  // The picture is taken before the motion is injected, while the title still stands. The test for
  // exactly 3 makes this happen once.
  run.host.onPoll = [&](pc::Machine& m) {
    if (run.host.polls == 3) {
      m.video().render(shown);
      m.mouse().hostMotion(3, 0);
    }
  };
  startEditor(*run.ed);
  // With fewer polls nothing would have been rendered into the frame, so the comparison is not
  // tried.
  ASSERT_GE(run.host.polls, 3);
  std::string name = std::string("title_screen_") + GetParam().name;
  for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  EXPECT_TRUE(testing_support::matchesGolden(drawingArea(run, shown), name));

  pc::Frame after;
  run.machine->video().render(after);
  EXPECT_TRUE(allWhite(drawingArea(run, after))) << "the page replaces the title";
  EXPECT_EQ(run.ed->tools.currentFont, fontTitle);
  EXPECT_EQ(run.ed->app.fonts.width, 16);
  EXPECT_EQ(run.ed->app.fonts.height, 16);
}

INSTANTIATE_TEST_SUITE_P(Adapters, TitleScreenTest,
                         ::testing::Values(TitleCase{"Vga", pc::AdapterKind::vga},
                                           TitleCase{"Hercules", pc::AdapterKind::hercules}),
                         [](const auto& p) { return std::string(p.param.name); });

// Without a usable title font: message 21, the bell, a wait for a click, no title;
// the program goes on with currentFont 11.
struct NoTitleFontCase {
  const char* name;
  const char* titleFontBytes;  // nullptr: no file
  std::size_t size;
};

class NoTitleFontTest : public ::testing::TestWithParam<NoTitleFontCase> {};

TEST_P(NoTitleFontTest, MessageBellAndWait) {
  const NoTitleFontCase& c = GetParam();
  testing_support::TempDir data;
  fs::copy_file(testing_support::dataDir() / "zol8x8.fnt", data.path() / "zol8x8.fnt");
  // The length is given explicitly because the header holds zero bytes, which would end a C string
  // early.
  if (c.titleFontBytes)
    std::ofstream(data.path() / "zol16x16.fnt", std::ios::binary)
        .write(c.titleFontBytes, static_cast<std::streamsize>(c.size));
  EditorRun run;
  run.config.dataDir = data.path();
  run.build();
  // The button is up at poll 1, down at poll 2 and up again afterwards. A count of exactly 2 at
  // the end shows that the program neither went on before the press nor polled again after it.
  run.host.onPoll = [&](pc::Machine& m) {
    m.mouse().hostButtons(run.host.polls == 2 ? pc::mouse::leftButton : 0);
  };
  startEditor(*run.ed);
  EXPECT_EQ(run.host.polls, 2) << "waited for the press";
  EXPECT_NE(
      std::find(run.host.events.begin(), run.host.events.end(), std::string("status ") + StatusMessage[21]),
      run.host.events.end());
  EXPECT_EQ(std::count(run.host.console.begin(), run.host.console.end(), '\a'), 1);
  EXPECT_EQ(run.ed->tools.currentFont, fontTitle);
  EXPECT_EQ(run.ed->app.fonts.width, 8) << "the store keeps its font";
  pc::Frame f;
  run.machine->video().render(f);
  EXPECT_TRUE(allWhite(drawingArea(run, f)));
}

// A 16 x 16 header whose glyph size would overrun the store.
const char kOversizedGlyphs[] = {'F', 'N', 'T', 16, 16, static_cast<char>(255), 0, 0, 0, 0};

INSTANTIATE_TEST_SUITE_P(Files, NoTitleFontTest,
                         ::testing::Values(NoTitleFontCase{"Missing", nullptr, 0},
                                           NoTitleFontCase{"GlyphSizeTooLarge", kOversizedGlyphs,
                                                           sizeof kOversizedGlyphs}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace tess
