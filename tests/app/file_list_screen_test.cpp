// The file list as it covers the started editor's screen, icon bar included.
#include "files/flows_fixture.h"
#include "files/selector.h"
#include "support/test_support.h"

namespace flows_test {
namespace {

// The screen rows from y to the bottom, in full width.
pc::Frame rowsFrom(const pc::Frame& f, int y) {
  pc::Frame out;
  out.width = f.width;
  out.height = f.height - y;
  out.pixels.assign(f.pixels.begin() + static_cast<long>(y) * f.width, f.pixels.end());
  return out;
}

// On CGA the list of 16 names opens higher than elsewhere, over the icon bar's last
// rows, and ends on the screen's last row, over the status line.
TEST_F(FlowsTest, FullListOnCgaMatchesGolden) {
  for (int i = 0; i < 16; ++i) writeBytes(file("SCAN" + std::to_string(10 + i) + ".TIF"), {0});
  start(pc::AdapterKind::cga);
  pc::Frame shown;
  Input in;
  const Point d = driveItem(2);
  in.move(d.x, d.y);
  clickAt(in, d);
  const Point f = listedFile(16, 3);
  in.move(f.x, f.y).picture(shown);
  clickAt(in, f, right);
  in.install(run);
  EXPECT_EQ(tess::selectRetrieveFile(ed()), -1);
  EXPECT_TRUE(testing_support::matchesGolden(rowsFrom(shown, 32), "files_list_cga"));
}

}  // namespace
}  // namespace flows_test
