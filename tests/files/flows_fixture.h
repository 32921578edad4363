#pragma once
// The started editor driven through the File menu: mouse and keys for its polling
// loops, the places of the lists, and TIFF pictures of any size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/editor_run.h"
#include "display/page.h"
#include "files/file_command.h"
#include "files/selector.h"
#include "pc/frame.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/mouse.h"
#include "pc/video.h"
#include "scan/overview.h"
#include "ui/icon_bar.h"
#include "ui/menus.h"

namespace flows_test {

using tess::testing::EditorRun;
constexpr uint8_t left = pc::mouse::leftButton;
constexpr uint8_t right = pc::mouse::rightButton;

// One step per mouse read: the mouse at a point with its buttons, and a key put into
// the BIOS buffer as the step is taken. A loop that reads past the last step fails the
// test instead of waiting for ever.
class Input {
 public:
  struct Step {
    int x, y;
    uint8_t buttons;
    std::optional<std::pair<uint8_t, uint8_t>> key;  // character, scan code
    pc::Frame* picture = nullptr;                    // the screen as this step is taken
  };

  Input& move(int x, int y) { return add({x, y, 0, {}}); }
  Input& click(int x, int y, uint8_t button = left) {
    return add({x, y, 0, {}}).add({x, y, button, {}}).add({x, y, 0, {}});
  }
  Input& key(uint8_t ch, uint8_t scan) {
    return add({lastX_, lastY_, 0, std::make_pair(ch, scan)}).add({lastX_, lastY_, 0, {}});
  }
  // Letters, digits and punctuation; '\r' Return, '\b' Backspace, '\x7f' Delete.
  Input& type(const std::string& text) {
    for (char c : text) {
      if (c == '\r')
        key(13, 0x1C);
      else if (c == '\b')
        key(8, 0x0E);
      else if (c == '\x7f')
        key(0, 0x53);
      else
        key(static_cast<uint8_t>(c), 0x10);
    }
    return *this;
  }
  // The screen as the program reads the mouse next, before the step after it.
  Input& picture(pc::Frame& out) { return add({lastX_, lastY_, 0, {}, &out}); }
  Input& wait(int polls) {
    for (int i = 0; i < polls; ++i) add({lastX_, lastY_, 0, {}});
    return *this;
  }

  void install(EditorRun& run) {
    run.host.onPoll = [this](pc::Machine& m) {
      if (next_ >= steps_.size())
        throw std::runtime_error("the program read the mouse past the end of the input");
      const Step& s = steps_[next_++];
      if (s.picture) m.video().render(*s.picture);
      m.mouse().hostMoveTo(s.x, s.y);
      m.mouse().hostButtons(s.buttons);
      if (s.key) m.keyboard().push(s.key->first, s.key->second);
    };
  }
  bool done() const { return next_ == steps_.size(); }
  // Steps not read yet. A loop that ends on a key or on a button going down leaves the
  // step after it.
  size_t unread() const { return steps_.size() - next_; }

 private:
  Input& add(Step s) {
    lastX_ = s.x;
    lastY_ = s.y;
    steps_.push_back(s);
    return *this;
  }
  std::vector<Step> steps_;
  size_t next_ = 0;
  int lastX_ = 0, lastY_ = 0;
};

// A TIFF file in the editor's layout, one strip, with the rows padded to whole bytes;
// white(x, y) gives every pixel, the padding bits included.
inline std::vector<uint8_t> tiffPicture(int width, int rows, const std::function<int(int, int)>& white) {
  std::vector<uint8_t> b = {0x49, 0x49, 0x2A, 0x00, 0x08, 0x00, 0x00, 0x00};
  auto put = [&b](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  const uint32_t rowBytes = static_cast<uint32_t>(width + 7) / 8;
  struct Entry {
    uint16_t tag, type;
    uint32_t count, value;
  };
  const uint32_t data = 8 + 2 + 12 * 9 + 4;
  const Entry entries[] = {{255, 3, 1, 1},
                           {256, 3, 1, static_cast<uint32_t>(width)},
                           {257, 3, 1, static_cast<uint32_t>(rows)},
                           {258, 3, 1, 1},
                           {259, 3, 1, 1},
                           {273, 4, 1, data},
                           {277, 3, 1, 1},
                           {278, 4, 1, static_cast<uint32_t>(rows)},
                           {279, 4, 1, rowBytes * static_cast<uint32_t>(rows)}};
  put(9, 2);
  for (const Entry& e : entries) {
    put(e.tag, 2);
    put(e.type, 2);
    put(e.count, 4);
    put(e.value, 4);
  }
  put(0, 4);
  for (int y = 0; y < rows; ++y)
    for (uint32_t c = 0; c < rowBytes; ++c) {
      uint8_t v = 0;
      for (int bit = 0; bit < 8; ++bit)
        v = static_cast<uint8_t>(v << 1 | (white(static_cast<int>(c * 8) + bit, y) & 1));
      b.push_back(v);
    }
  return b;
}

// A pattern in which every small neighbourhood is different, so that a picture
// placed a pixel off is told apart.
inline int patternPixel(int x, int y) {
  uint32_t h = static_cast<uint32_t>(x) * 2654435761u ^ static_cast<uint32_t>(y) * 2246822519u;
  h ^= h >> 15;
  return (h >> 3) % 3 != 0;
}

inline void writeBytes(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
  std::ofstream(p, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
inline std::string readBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The started editor with the places of its File lists.
class FlowsTest : public ::testing::Test {
 protected:
  // Start after the test has set up the machine's configuration.
  void start(pc::AdapterKind adapter = pc::AdapterKind::vga) {
    run.config.adapter = adapter;
    ASSERT_FALSE(run.start().has_value()) << run.host.console;
  }
  tess::Editor& ed() { return *run.ed; }
  std::filesystem::path file(const std::string& name) const { return run.folder.path() / name; }

  void play(Input& in) {
    in.install(run);
    last = tess::runFileCommand(ed());
    run.host.onPoll = nullptr;
  }

  struct Point {
    int x, y;
  };
  // The centre of item i's line in a list opened at (x, y).
  static Point item(int x, int y, int i) {
    return {x + 40, tess::menuItemRow(static_cast<int16_t>(y), static_cast<int16_t>(i)) + 4};
  }
  Point fileIcon() { return {tess::iconLeft(ed(), tess::iconFile) + 17, 15}; }
  Point fileItem(int i) { return item(tess::fileMenuX(ed()), 32, i); }
  Point innerItem(int preferredY, int count, int i) {
    return item(tess::innerListX(ed()),
                tess::listTop(ed(), static_cast<int16_t>(preferredY), static_cast<int16_t>(count)), i);
  }
  Point driveItem(int drive) { return innerItem(42, 5, drive); }
  Point listedFile(int count, int i) { return innerItem(42, count, i); }
  Point saveItem(bool subImage, int count, int i) { return innerItem(subImage ? 68 : 60, count, i); }
  Point quitItem(int i) { return item(tess::innerListX(ed()), 70, i); }
  // A point of the whole-page overview, `dx` and `dy` overview pixels from its corner.
  Point overview(int dx, int dy) {
    tess::placeOverview(ed(), tess::OverviewLayout::centred);
    return {ed().scan.overview.x0 + dx, ed().scan.overview.y0 + dy};
  }

  Input& clickAt(Input& in, Point p, uint8_t button = left) { return in.click(p.x, p.y, button); }
  // The File list opened, a point on it to start from.
  Input& openFileMenu(Input& in) {
    in.move(fileItem(0).x, fileItem(0).y);
    return in;
  }

  std::vector<std::string> statuses() const {
    std::vector<std::string> out;
    for (const auto& e : run.host.events)
      if (e.rfind("status ", 0) == 0) out.push_back(e.substr(7));
    return out;
  }
  bool showed(const std::string& text) const {
    const auto s = statuses();
    return std::find(s.begin(), s.end(), text) != s.end();
  }
  int bells() const {
    return static_cast<int>(std::count(run.host.console.begin(), run.host.console.end(), '\a'));
  }

  int pagePixel(int x, int y) {
    const tess::PageRow r = tess::pageRow(ed().display.work, static_cast<int16_t>(y));
    return run.machine->memory().read8(r.linear() + static_cast<uint32_t>(x / 8)) >> (7 - x % 8) & 1;
  }
  void fillPage(uint8_t v) {
    for (int y = 0; y < tess::page::height; ++y)
      run.machine->memory().fill(tess::pageRow(ed().display.work, static_cast<int16_t>(y)).linear(), v,
                                 tess::page::bytesPerRow);
  }

  EditorRun run;
  int16_t last = 0;
};

}  // namespace flows_test
