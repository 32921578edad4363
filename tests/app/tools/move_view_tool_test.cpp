// The move-view tool chosen from its icon: drags scroll the page, the logo box jumps
// between the view and the one at the moment the tool was chosen.
#include "display/page.h"
#include "display/viewport.h"
#include "tools/move_view.h"
#include "tools_fixture.h"
#include "ui/icon_bar.h"

namespace tess {
namespace {

class MoveViewToolTest : public testing::ToolsTest {
 protected:
  void SetUp() override {
    ToolsTest::SetUp();
    choose();
  }
  void choose() { click(iconLeft(ed(), iconMoveView) + 18, 15); }
  void drag(int x1, int y1, int x2, int y2) {
    pass(x1, y1);
    pass(x1, y1, pc::mouse::leftButton);
    pass(x2, y2, pc::mouse::leftButton);
    pass(x2, y2);
  }
  ViewPoint origin() { return {ed().display.viewport.originX, ed().display.viewport.originY}; }
};

TEST_F(MoveViewToolTest, LogoJumpsToTheBookmarkAndBack) {
  ASSERT_EQ(ed().app.tool.trackHandler, moveViewTrack);
  drag(400, 300, 200, 150);
  const ViewPoint moved = origin();
  ASSERT_EQ(moved.x, 200);
  ASSERT_EQ(moved.y, 150);
  const std::vector<uint8_t> movedScreen = drawingArea();
  click(50, 10);
  EXPECT_EQ(origin().x, 0);
  EXPECT_EQ(origin().y, 0);
  click(50, 10);
  EXPECT_EQ(origin().x, moved.x);
  EXPECT_EQ(origin().y, moved.y);
  EXPECT_EQ(drawingArea(), movedScreen);
}

TEST_F(MoveViewToolTest, ChoosingAgainBookmarksTheNewView) {
  drag(400, 300, 200, 150);
  choose();
  drag(300, 300, 310, 290);
  const ViewPoint moved = origin();
  click(50, 10);
  EXPECT_EQ(origin().x, 200);
  EXPECT_EQ(origin().y, 150);
  click(50, 10);
  EXPECT_EQ(origin().x, moved.x);
  EXPECT_EQ(origin().y, moved.y);
}

TEST_F(MoveViewToolTest, EditsTravelWithThePage) {
  chooseDrawingTool(ed(), toolPen);
  stroke({{100, 100}, {140, 100}});
  choose();
  drag(300, 300, 260, 300);  // the page moves 40 left: origin 40
  EXPECT_EQ(origin().x, 40);
  EXPECT_TRUE(black(100 - 40, 100));
  EXPECT_FALSE(black(141 - 40, 100));
  // The thumb of the horizontal indicator moved off the track's start.
  EXPECT_EQ(getPixel(ed(), 9, 477), 0);
}

}  // namespace
}  // namespace tess
