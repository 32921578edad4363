#include "host/window/clipboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What a file manager puts on the clipboard when files are copied: one URI a line.
TEST(ClipboardUriList, GivesTheLocalFiles) {
  const struct {
    const char* what;
    const char* list;
    std::vector<std::string> files;
  } cases[] = {
      {"one file", "file:///home/a/scan.png", {"/home/a/scan.png"}},
      {"lines ended with CR LF, a comment", "# copied\r\nfile:///a.png\r\nfile:///b.tif\r\n", {"/a.png", "/b.tif"}},
      {"escapes decoded", "file:///home/a/my%20scan%2B1.png\n", {"/home/a/my scan+1.png"}},
      {"localhost host", "file://localhost/tmp/x.pbm\n", {"/tmp/x.pbm"}},
      {"other schemes and hosts left out", "https://example.org/x.png\nfile://other/x.png\n", {}},
      {"a NUL in a name left out", "file:///a%00b.png\nfile:///c.png\n", {"/c.png"}},
      {"a broken escape kept as it is", "file:///a%zz.png\n", {"/a%zz.png"}},
      {"nothing", "", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(host::filesOfUriList(c.list), c.files) << c.what;
}

TEST(ClipboardTool, FollowsTheVideoDriver) {
  EXPECT_EQ(host::clipboardToolFor("wayland"), host::ClipboardTool::wlClipboard);
  EXPECT_EQ(host::clipboardToolFor("x11"), host::ClipboardTool::xclip);
  EXPECT_EQ(host::clipboardToolFor(""), host::ClipboardTool::xclip);
}

}  // namespace
