// The File list's hook: the quit confirmation inside it.
#include <gtest/gtest.h>

#include "files/file_command.h"
#include "ui/menus_fixture.h"

namespace tess {
namespace {

using testing::MenusTest;
using testing::PollScript;
using testing::rightClick;

struct QuitCase {
  const char* name;
  int answer;
  uint8_t quit;
};

class QuitConfirmationTest : public MenusTest, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(QuitConfirmationTest, YesRequestsTheEnd) {
  const int x = listX(menuFile), y = menuList(menuFile).placeY;
  const int qx = listX(menuQuit), qy = menuList(menuQuit).placeY;
  PollScript script;
  script.move(x + 40, y + 4);
  clickItem(script, x, y, 5);
  script.move(qx + 30, qy + 4);
  clickItem(script, qx, qy, GetParam().answer);
  script.install(run);
  const std::vector<uint8_t> before = screen();
  uint16_t selection = 64;
  ed().app.menus.quitRequested = false;
  EXPECT_EQ(runPullDown(ed(), menuFile, selection, undoScratch(ed(), menuSaveOffset), fileListClick),
            menuChosen);
  EXPECT_EQ(selection, 64 | 32);
  EXPECT_EQ(ed().app.menus.quitRequested, GetParam().quit);
  EXPECT_EQ(screen(), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, QuitConfirmationTest,
                         ::testing::Values(QuitCase{"Yes", 0, 1}, QuitCase{"No", 1, 0},
                                           QuitCase{"Dismissed", rightClick, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace tess
