#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "support/editor_run.h"
#include "app/main_loop.h"
#include "display/viewport.h"
#include "pc/video.h"
#include "ui/icon_bar.h"
#include "ui/scroll_indicators.h"

namespace tess {
namespace {

using testing::EditorRun;

struct ScreenCase {
  const char* name;
  pc::AdapterKind kind;
};

class MainScreenTest : public ::testing::TestWithParam<ScreenCase> {};

// The whole screen after start-up, the title gone. The pattern icon's sample belongs
// to the fill tool and is blanked out here.
TEST_P(MainScreenTest, MatchesGolden) {
  EditorRun run(GetParam().kind);
  ASSERT_FALSE(run.start().has_value()) << run.host.console;
  pc::Frame f;
  run.machine->video().render(f);
  // The icon's column is looked up for the current layout, so the same patch of 30 by 26 pixels is
  // cleared wherever the bar starts. The machine's own memory is not changed.
  const int16_t x = iconLeft(*run.ed, iconPattern);
  for (int y = 4; y <= 29; ++y)
    for (int px = x + 4; px <= x + 33; ++px) f.pixels[static_cast<size_t>(y * f.width + px)] = 0;
  std::string name = std::string("icon_bar_main_screen_") + GetParam().name;
  for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  EXPECT_TRUE(testing_support::matchesGolden(f, name));
}

INSTANTIATE_TEST_SUITE_P(Adapters, MainScreenTest,
                         ::testing::Values(ScreenCase{"VGA", pc::AdapterKind::vga},
                                           ScreenCase{"EGA", pc::AdapterKind::ega},
                                           ScreenCase{"CGA", pc::AdapterKind::cga},
                                           ScreenCase{"Hercules", pc::AdapterKind::hercules}),
                         [](const auto& p) { return std::string(p.param.name); });

struct ThumbCase {
  const char* name;
  pc::AdapterKind kind;
  uint8_t statusShown;
  // The far origins are the page size less the window: on EGA 1264 - 624 = 640 across and 1242 -
  // 292 = 950 down. Hiding the status line adds 13 rows, hence 937.
  int16_t originX, originY;
  int16_t p, q;
};

class ThumbTest : public ::testing::TestWithParam<ThumbCase> {};

TEST_P(ThumbTest, PositionsFromTheOrigin) {
  const ThumbCase& c = GetParam();
  EditorRun run(c.kind);
  ASSERT_FALSE(run.start().has_value()) << run.host.console;
  Editor& ed = *run.ed;
  ed.app.statusLineShown = c.statusShown;
  // The thumb's range depends on the window height, which this call derives from the flag just
  // set.
  setDrawingAreaBottom(ed);
  ed.display.viewport.originX = c.originX;
  ed.display.viewport.originY = c.originY;
  const ThumbPositions t = thumbPositions(ed);
  EXPECT_EQ(t.p, c.p);
  EXPECT_EQ(t.q, c.q);
}

// At the far right and bottom the thumbs end at their tracks' ends; the single-precision
// ratio can leave one pixel short.
INSTANTIATE_TEST_SUITE_P(
    Cases, ThumbTest,
    ::testing::Values(ThumbCase{"TopLeft", pc::AdapterKind::ega, 1, 0, 0, 0, 0},
                      ThumbCase{"EgaFarCorner", pc::AdapterKind::ega, 1, 640, 950, 504, 236},
                      ThumbCase{"EgaHiddenStatusBottom", pc::AdapterKind::ega, 0, 640, 937, 504, 235},
                      ThumbCase{"VgaMiddle", pc::AdapterKind::vga, 1, 320, 400, 252, 178},
                      ThumbCase{"CgaBottom", pc::AdapterKind::cga, 1, 0, 1100, 0, 85},
                      ThumbCase{"HerculesFarRight", pc::AdapterKind::hercules, 1, 560, 0, 584, 0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(ScrollIndicatorsTest, ThumbsFollowTheView) {
  EditorRun run(pc::AdapterKind::ega);
  ASSERT_FALSE(run.start().has_value()) << run.host.console;
  Editor& ed = *run.ed;
  ed.display.viewport.originX = 640;
  ed.display.viewport.originY = 950;
  drawScrollIndicators(ed);
  pc::Frame f;
  run.machine->video().render(f);
  const ScreenLayout& l = ed.display.layout;
  // Patterned thumbs from 511 to 631 across and from row 276 to the bottom; the track
  // before them is black.
  EXPECT_EQ(f.at(400, l.maxY - 2), 0);
  EXPECT_EQ(f.at(l.maxX - 4, 200), 0);
  int whiteAcross = 0, whiteDown = 0;
  for (int x = 512; x < 631; ++x) whiteAcross += f.at(x, l.maxY - 2);
  for (int y = 277; y < l.maxY; ++y) whiteDown += f.at(l.maxX - 4, y);
  // The sum covers 119 columns, 512 to 630; with half of them white it is 59 or 60, hence the
  // tolerance of 1. Down, the 72 rows from 277 to 348 give 36.
  EXPECT_NEAR(whiteAcross, (631 - 512) / 2, 1);
  EXPECT_NEAR(whiteDown, (l.maxY - 277) / 2, 1);
}

}  // namespace
}  // namespace tess
