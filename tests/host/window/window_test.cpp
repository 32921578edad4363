// The SDL window on a real X server. ctest runs each case on a virtual one of its own
// (program tests_window, label "window", see cmake/tessaron.cmake), which sets
// TESSARON_WINDOW_TESTS; elsewhere they skip, so that a desktop's window manager and
// pointer do not get in the way.
#include "host/window/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "formats/png/png_writer.h"
#include "formats/readers.h"
#include "host/front/button_pace.h"
#include "host/run/open_pictures.h"
#include "host/run/options.h"
#include "host/window/clipboard.h"
#include "sys/files.h"
#include "support/test_support.h"
#include "pc/bios_data.h"
#include "pc/keyboard.h"
#include "pc/layout.h"
#include "pc/machine.h"
#include "pc/mouse.h"
#include "pc/scanner_jumpers.h"
#include "pc/video.h"

namespace {

using pc::AdapterKind;

constexpr uint32_t white = 0xFFFFFFFF;
constexpr uint32_t black = 0xFF000000;

pc::Registers call(pc::Machine& m, uint8_t vector, uint16_t ax, uint16_t bx = 0, uint16_t cx = 0,
                   uint16_t dx = 0) {
  pc::Registers r;
  r.ax = ax;
  r.bx = bx;
  r.cx = cx;
  r.dx = dx;
  m.interrupt(vector, r);
  return r;
}

// A tiny program: sets the adapter's graphics mode and draws a checkerboard of 8 x 4
// cells with a white band down the left edge, so that rows and columns are told apart.
void drawTestPicture(pc::Machine& m, AdapterKind adapter) {
  int width = 640, height = 0;
  switch (adapter) {
    case AdapterKind::cga:
      call(m, 0x10, 0x0006);
      height = 200;
      break;
    case AdapterKind::ega:
      call(m, 0x10, 0x0010);
      height = 350;
      break;
    case AdapterKind::hercules: {
      constexpr uint8_t crtc[12] = {0x35, 0x2D, 0x2E, 0x07, 0x5B, 0x02, 0x57, 0x57, 0x02, 0x03, 0x00, 0x00};
      m.outp(0x3BF, 0x03);
      m.outp(0x3B8, 0x02);
      for (uint8_t i = 0; i < 12; ++i) {
        m.outp(0x3B4, i);
        m.outp(0x3B5, crtc[i]);
      }
      m.outp(0x3B8, 0x0A);
      m.memory().write8(pc::layout::biosDataSegment, pc::bda::videoMode, 0x06);
      width = 720;
      height = 348;
      break;
    }
    default:
      call(m, 0x10, 0x0012);
      height = 480;
      break;
  }
  const int rowBytes = width / 8;
  for (int y = 0; y < height; ++y) {
    for (int b = 0; b < rowBytes; ++b) {
      const uint8_t v = b == 0 ? 0xFF : ((b + y / 4) % 2 ? 0xFF : 0x00);
      uint32_t at;
      switch (adapter) {
        case AdapterKind::cga:
          at = 0xB8000 + (y % 2) * 0x2000 + (y / 2) * rowBytes + b;
          break;
        case AdapterKind::hercules:
          at = 0xB0000 + (y % 4) * 0x2000 + (y / 4) * rowBytes + b;
          break;
        default:
          at = 0xA0000 + y * rowBytes + b;
          break;
      }
      m.memory().write8(at, v);
    }
  }
}

void fillWhite(pc::Machine& m) {
  call(m, 0x10, 0x0012);
  for (uint32_t a = 0xA0000; a < 0xA0000 + 80 * 480; ++a) m.memory().write8(a, 0xFF);
}

pc::MachineConfig configFor(AdapterKind adapter) {
  pc::MachineConfig c;
  c.adapter = adapter;
  return c;
}

host::Options optionsWith(int scale) {
  host::Options o;
  o.scale = scale;
  return o;
}

class WindowFixture {
 public:
  explicit WindowFixture(pc::Machine& m, const host::Options& o)
      : machine(m), opened(openWindow(o)), window(*opened) {
    // The X pointer stays out of the window, so that only the events a test sends move
    // the cursor.
    SDL_WarpMouseGlobal(0, 0);
  }

  // Polls until the window has taken its size and a picture is up.
  host::Window::Capture settle(int expectW, int expectH) {
    host::Window::Capture c;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    do {
      for (int i = 0; i < 10; ++i) window.poll(machine, true);
      SDL_Delay(20);
      window.poll(machine, true);
      c = window.capture();
    } while ((c.width != expectW || c.height != expectH) && std::chrono::steady_clock::now() < until);
    return c;
  }

  void pollFor(int ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) window.poll(machine, true);
  }

  // A window that does not open ends the test, as gtest reports an exception.
  static std::unique_ptr<host::Window> openWindow(const host::Options& o) {
    sys::Result<std::unique_ptr<host::Window>> w = host::Window::open(o, "tessaron test");
    if (!w) throw std::runtime_error(w.error());
    return std::move(*w);
  }

  pc::Machine& machine;
  std::unique_ptr<host::Window> opened;
  host::Window& window;
};

class WindowTest {
 public:
  static bool enabled() { return std::getenv("TESSARON_WINDOW_TESTS") != nullptr; }
};

#define SKIP_WITHOUT_VIRTUAL_DISPLAY() \
  if (!WindowTest::enabled()) GTEST_SKIP() << "window tests run on a virtual X server (ctest -L window)"

void pushEvent(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

void pushMotion(int x, int y, int xrel, int yrel) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.xrel = xrel;
  e.motion.yrel = yrel;
  pushEvent(e);
}

void pushButton(bool down, uint8_t button, int x, int y) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = y;
  pushEvent(e);
}

void pushKey(SDL_Keycode key, uint16_t mod) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = key;
  e.key.keysym.mod = mod;
  pushEvent(e);
}

void pushText(const char* text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  SDL_strlcpy(e.text.text, text, sizeof e.text.text);
  pushEvent(e);
}

// --- the picture -------------------------------------------------------------

struct PictureCase {
  std::string name;
  AdapterKind adapter;
  int scale;
  bool squareKey;  // F12 pressed once
  int outW, outH;  // the window's pixels
  int repeatX, repeatY;
};

class WindowPicture : public ::testing::TestWithParam<PictureCase> {};

TEST_P(WindowPicture, ShowsTheScreenScaledSharply) {
  SKIP_WITHOUT_VIRTUAL_DISPLAY();
  const PictureCase& c = GetParam();
  pc::Machine m(configFor(c.adapter));
  drawTestPicture(m, c.adapter);
  WindowFixture w(m, optionsWith(c.scale));
  if (c.squareKey) pushKey(SDLK_F12, KMOD_NONE);
  const host::Window::Capture shot = w.settle(c.outW, c.outH);
  ASSERT_EQ(shot.width, c.outW);
  ASSERT_EQ(shot.height, c.outH);

  pc::Frame frame;
  m.video().render(frame);
  ASSERT_EQ(frame.width * c.repeatX, c.outW);
  ASSERT_EQ(frame.height * c.repeatY, c.outH);
  int wrong = 0;
  std::string first;
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      const uint32_t want = frame.at(x / c.repeatX, y / c.repeatY) ? white : black;
      const uint32_t got = shot.pixels[static_cast<size_t>(y) * shot.width + x];
      if (got != want && wrong++ == 0) first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
    }
  }
  EXPECT_EQ(wrong, 0) << "first wrong output pixel at " << first;
}

INSTANTIATE_TEST_SUITE_P(
    Adapters, WindowPicture,
    ::testing::Values(PictureCase{"cgaRowsTwice", AdapterKind::cga, 1, false, 640, 400, 1, 2},
                      PictureCase{"cgaScale2", AdapterKind::cga, 2, false, 1280, 1000, 2, 5},
                      PictureCase{"cgaSquare", AdapterKind::cga, 1, true, 640, 200, 1, 1},
                      PictureCase{"ega", AdapterKind::ega, 1, false, 640, 350, 1, 1},
                      PictureCase{"vga", AdapterKind::vga, 1, false, 640, 480, 1, 1},
                      PictureCase{"hercules", AdapterKind::hercules, 1, false, 720, 696, 1, 2},
                      // 1920 x 1440 would not fit the 1600 x 1200 screen: the largest that does.
                      PictureCase{"vgaScale3Lowered", AdapterKind::vga, 3, false, 1280, 960, 2, 2}),
    [](const auto& p) { return p.param.name; });

TEST(WindowCursor, IsDrawnOverThePictureNotIntoVideoMemory) {
  SKIP_WITHOUT_VIRTUAL_DISPLAY();
  pc::Machine m(configFor(AdapterKind::vga));
  fillWhite(m);
  call(m, 0x33, 0x0000);
  call(m, 0x33, 0x0001);
  call(m, 0x33, 0x0004, 0, 100, 50);
  WindowFixture w(m, optionsWith(1));
  host::Window::Capture shot = w.settle(640, 480);
  ASSERT_EQ(shot.width, 640);
  auto at = [&](int x, int y) { return shot.pixels[static_cast<size_t>(y) * shot.width + x]; };
  // The driver's arrow: row 0 clears two pixels, row 1 clears three and lights the middle one.
  EXPECT_EQ(at(100, 50), black);
  EXPECT_EQ(at(101, 50), black);
  EXPECT_EQ(at(102, 50), white);
  EXPECT_EQ(at(100, 51), black);
  EXPECT_EQ(at(101, 51), white);
  EXPECT_EQ(at(102, 51), black);
  EXPECT_EQ(at(99, 50), white);
  pc::Frame frame;
  m.video().render(frame);
  EXPECT_EQ(frame.at(100, 50), 1) << "the cursor reached video memory";

  call(m, 0x33, 0x0002);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  do {
    w.pollFor(20);
    shot = w.window.capture();
    ASSERT_EQ(shot.width, 640);
  } while (at(100, 50) != white && std::chrono::steady_clock::now() < until);
  EXPECT_EQ(at(100, 50), white) << "a hidden cursor is still shown";
}

// --- the pointer -------------------------------------------------------------

struct PointerCase {
  std::string name;
  AdapterKind adapter;
  int ratioX, ratioY;  // driver function 15; 0: left at the normal ratio
  int maxX;            // horizontal limit set by the program; 0: none
  int x, y, xrel, yrel;
  int cursorX, cursorY;
  int mickeysX, mickeysY;
};

class WindowPointer : public ::testing::TestWithParam<PointerCase> {};

TEST_P(WindowPointer, MovesTheCursor) {
  SKIP_WITHOUT_VIRTUAL_DISPLAY();
  const PointerCase& c = GetParam();
  pc::Machine m(configFor(c.adapter));
  drawTestPicture(m, c.adapter);
  call(m, 0x33, 0x0000);
  if (c.ratioX) call(m, 0x33, 0x000F, 0, static_cast<uint16_t>(c.ratioX), static_cast<uint16_t>(c.ratioY));
  if (c.maxX) call(m, 0x33, 0x0007, 0, 0, static_cast<uint16_t>(c.maxX));
  WindowFixture w(m, optionsWith(1));
  const host::Window::Capture shot = w.settle(640, c.adapter == AdapterKind::cga ? 400 : 480);
  ASSERT_GT(shot.width, 0);
  call(m, 0x33, 0x000B);  // whatever came before

  pushMotion(c.x, c.y, c.xrel, c.yrel);
  w.window.poll(m, true);
  EXPECT_EQ(m.mouse().x(), c.cursorX);
  EXPECT_EQ(m.mouse().y(), c.cursorY);
  const pc::Registers r = call(m, 0x33, 0x000B);
  EXPECT_EQ(static_cast<int16_t>(r.cx), c.mickeysX);
  EXPECT_EQ(static_cast<int16_t>(r.dx), c.mickeysY);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, WindowPointer,
    ::testing::Values(
        // The reset puts the cursor in the middle: (320, 240) on VGA, (320, 100) on CGA.
        PointerCase{"vgaFollowsThePointer", AdapterKind::vga, 0, 0, 0, 300, 200, -20, -40, 300, 200, -20,
                    -80},
        // 640 x 200 shown 640 x 400: window row 201 is screen row 100.
        PointerCase{"cgaRowsHalved", AdapterKind::cga, 0, 0, 0, 300, 201, -20, 1, 300, 100, -20, 0},
        // Limited to x 0..199 (which moved the cursor to 199): it follows inside, stops at the edge.
        PointerCase{"insideTheLimit", AdapterKind::vga, 0, 0, 199, 150, 240, -20, 0, 150, 240, -49, 0},
        PointerCase{"heldAtTheLimit", AdapterKind::vga, 0, 0, 199, 300, 240, 20, 0, 199, 240, 0, 0},
        // Slowed to a quarter: 40 pixels of hand are 40 mickeys but 10 pixels of cursor;
        // 20 window rows are 10 screen rows, 20 mickeys, 2 cursor rows and a remainder.
        PointerCase{"cgaSlowed", AdapterKind::cga, 32, 64, 0, 0, 0, 40, 20, 330, 102, 40, 20}),
    [](const auto& p) { return p.param.name; });

// A change of the buttons stays until the program has read the buttons (function 3);
// a program that reads only the motion counters gets it after a few polls.
TEST(WindowButtons, EachChangeWaitsForAReadOfTheButtons) {
  SKIP_WITHOUT_VIRTUAL_DISPLAY();
  pc::Machine m(configFor(AdapterKind::vga));
  fillWhite(m);
  call(m, 0x33, 0x0000);
  WindowFixture w(m, optionsWith(1));
  w.settle(640, 480);
  pushButton(true, SDL_BUTTON_LEFT, 320, 240);
  pushButton(false, SDL_BUTTON_LEFT, 320, 240);
  pushButton(true, SDL_BUTTON_RIGHT, 320, 240);
  pushButton(false, SDL_BUTTON_RIGHT, 320, 240);
  w.window.poll(m, true);
  EXPECT_EQ(m.mouse().buttons(), pc::mouse::leftButton);
  w.window.poll(m, true);
  EXPECT_EQ(m.mouse().buttons(), pc::mouse::leftButton) << "not read yet";
  call(m, 0x33, 0x0003);
  w.window.poll(m, true);
  EXPECT_EQ(m.mouse().buttons(), 0);
  call(m, 0x33, 0x0003);
  w.window.poll(m, true);
  EXPECT_EQ(m.mouse().buttons(), pc::mouse::rightButton);
  for (int i = 0; i < host::ButtonPace::maxHeldPolls; ++i) w.window.poll(m, true);
  EXPECT_EQ(m.mouse().buttons(), pc::mouse::rightButton);
  w.window.poll(m, true);
  EXPECT_EQ(m.mouse().buttons(), 0) << "given without a read in the end";
}

// --- the keyboard and closing --------------------------------------------------

std::vector<uint16_t> drain(pc::Machine& m) {
  std::vector<uint16_t> keys;
  while (m.keyboard().available()) keys.push_back(m.keyboard().pop());
  return keys;
}

TEST(WindowKeyboard, KeysBecomeBiosWords) {
  SKIP_WITHOUT_VIRTUAL_DISPLAY();
  pc::Machine m(configFor(AdapterKind::vga));
  fillWhite(m);
  WindowFixture w(m, optionsWith(1));
  w.settle(640, 480);
  drain(m);
  pushKey(SDLK_UP, KMOD_NONE);
  pushText("A");
  // Alt-a: the platform may send the letter as text too; the chord alone counts.
  pushKey(SDLK_a, KMOD_LALT);
  pushText("a");
  pushKey(SDLK_x, KMOD_LCTRL);
  pushKey(SDLK_F12, KMOD_NONE);  // the window's own key
  w.window.poll(m, true);
  EXPECT_EQ(drain(m), (std::vector<uint16_t>{0x4800, 0x1E41, 0x1E00, 0x2D18}));

  // While a script owns the input, the user's keys are not fed.
  pushText("B");
  w.window.poll(m, false);
  EXPECT_TRUE(drain(m).empty());
}

TEST(WindowClose, PutsCtrlXInTheBufferOnce) {
  SKIP_WITHOUT_VIRTUAL_DISPLAY();
  pc::Machine m(configFor(AdapterKind::vga));
  fillWhite(m);
  WindowFixture w(m, optionsWith(1));
  w.settle(640, 480);
  for (int i = 0; i < 20; ++i) m.keyboard().push('a', 0x1E);  // a full type-ahead buffer
  EXPECT_FALSE(w.window.closeRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  pushEvent(quit);
  pushEvent(quit);
  w.window.poll(m, true);
  w.window.poll(m, true);
  EXPECT_TRUE(w.window.closeRequested());
  EXPECT_EQ(drain(m), (std::vector<uint16_t>{0x2D18}));
  w.window.bell();  // no sound device here: nothing, and no harm
}

// While the scanner card is on and the hand still, the editor waits for the
// scanner's button: the title names its key.
TEST(WindowTitle, NamesTheScanButtonWhileTheCardIsOn) {
  SKIP_WITHOUT_VIRTUAL_DISPLAY();
  pc::MachineConfig c = configFor(AdapterKind::vga);
  c.scannerInstalled = true;
  pc::Machine m(c);
  fillWhite(m);
  WindowFixture w(m, optionsWith(1));
  w.settle(640, 480);
  const uint16_t control = pc::scannerControlPortB(c.scannerCard.base);
  EXPECT_EQ(w.window.title(), "tessaron test");
  m.outp(control, 0x81);
  w.window.poll(m, true);
  EXPECT_EQ(w.window.title(), "tessaron test - F9 is the scanner's button");
  m.outp(control, 0x80);
  w.window.poll(m, true);
  EXPECT_EQ(w.window.title(), "tessaron test");
}

TEST(WindowHold, ShowsTheLastGraphicsPictureUntilAKey) {
  SKIP_WITHOUT_VIRTUAL_DISPLAY();
  pc::Machine m(configFor(AdapterKind::cga));
  drawTestPicture(m, AdapterKind::cga);
  call(m, 0x33, 0x0000);
  call(m, 0x33, 0x0001);
  WindowFixture w(m, optionsWith(1));
  w.settle(640, 400);
  pc::Frame picture;
  m.video().render(picture);
  call(m, 0x10, 0x0003);  // the program leaves for text mode and ends

  // Keys typed before the hold do not end it, so the key comes from another thread,
  // again and again until the hold is over.
  std::atomic<bool> held{true};
  std::thread presser([&held] {
    while (held) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      SDL_Event e{};
      e.type = SDL_KEYDOWN;
      e.key.keysym.sym = SDLK_SPACE;
      SDL_PushEvent(&e);
    }
  });
  w.window.holdLastFrame(m);
  held = false;
  presser.join();
  const host::Window::Capture shot = w.window.capture();
  ASSERT_EQ(shot.width, 640);
  ASSERT_EQ(shot.height, 400);
  int wrong = 0;
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 640; ++x)
      wrong += shot.pixels[static_cast<size_t>(y) * 640 + x] != (picture.at(x, y / 2) ? white : black);
  EXPECT_EQ(wrong, 0) << "the held picture is not the last graphics screen (or shows the cursor)";
}

}  // namespace


namespace {

namespace fs = std::filesystem;

// --- full screen ---------------------------------------------------------------

#if TESSARON_TEST_X11
}  // namespace
// Xlib last: its macros (Status, None, Bool) would clash with the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
namespace {

// What the X server shows on the whole screen, as the user sees it.
struct RootPicture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

RootPicture rootPicture() {
  RootPicture r;
  Display* d = XOpenDisplay(nullptr);
  if (!d) return r;
  const ::Window root = DefaultRootWindow(d);
  XWindowAttributes a;
  XGetWindowAttributes(d, root, &a);
  XSync(d, False);
  if (XImage* img = XGetImage(d, root, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height),
                              AllPlanes, ZPixmap)) {
    r.width = a.width;
    r.height = a.height;
    r.pixels.resize(static_cast<size_t>(r.width) * r.height);
    for (int y = 0; y < r.height; ++y)
      for (int x = 0; x < r.width; ++x)
        r.pixels[static_cast<size_t>(y) * r.width + x] = 0xFF000000u | (XGetPixel(img, x, y) & 0xFFFFFFu);
    XDestroyImage(img);
  }
  XCloseDisplay(d);
  return r;
}

// The wrong pixels of the screen against the frame letterboxed at scale `s`.
int letterboxErrors(const RootPicture& root, const pc::Frame& frame, int s) {
  const int left = (root.width - frame.width * s) / 2, top = (root.height - frame.height * s) / 2;
  int wrong = 0;
  for (int y = 0; y < root.height; y += 3)
    for (int x = 0; x < root.width; x += 3) {
      const bool inside = x >= left && y >= top && x < left + frame.width * s && y < top + frame.height * s;
      const uint32_t want = inside && frame.at((x - left) / s, (y - top) / s) ? white : black;
      wrong += root.at(x, y) != want;
    }
  return wrong;
}
#endif

// Without a window manager the window itself takes the whole screen, from the start
// (--fullscreen) and after F11: the picture is letterboxed at the largest whole
// scale (VGA on 1600 x 1200: 2, 1280 x 960 in the middle), black around it.
TEST(WindowFullscreen, ShowsTheWholeScreenLetterboxed) {
  SKIP_WITHOUT_VIRTUAL_DISPLAY();
#if !TESSARON_TEST_X11
  GTEST_SKIP() << "needs Xlib to read the screen back";
#else
  pc::Machine m(configFor(AdapterKind::vga));
  drawTestPicture(m, AdapterKind::vga);
  pc::Frame frame;
  m.video().render(frame);
  host::Options o = optionsWith(1);
  o.fullscreen = true;
  WindowFixture w(m, o);
  ASSERT_EQ(w.settle(1600, 1200).width, 1600);
  w.pollFor(200);
  RootPicture root = rootPicture();
  ASSERT_EQ(root.width, 1600);
  EXPECT_EQ(letterboxErrors(root, frame, 2), 0) << "--fullscreen";

  pushKey(SDLK_F11, KMOD_NONE);  // a window again: not the whole screen
  const host::Window::Capture windowed = w.settle(640, 480);
  EXPECT_EQ(windowed.width, 640);
  pushKey(SDLK_F11, KMOD_NONE);
  ASSERT_EQ(w.settle(1600, 1200).width, 1600);
  w.pollFor(200);
  root = rootPicture();
  EXPECT_EQ(letterboxErrors(root, frame, 2), 0) << "F11";
#endif
}

// --- files and the clipboard -----------------------------------------------------

// A small picture file: a black square in the top-left corner of white.
fs::path writeTestPng(const fs::path& file) {
  pc::Frame f;
  f.width = 32;
  f.height = 16;
  f.graphics = true;
  f.pixels.assign(32 * 16, 1);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) f.pixels[static_cast<size_t>(y) * 32 + x] = 0;
  EXPECT_TRUE(formats::writePng1(file, f));
  return file;
}

void pushDrop(Uint32 type, const std::string& file = {}) {
  SDL_Event e{};
  e.type = type;
  e.drop.file = file.empty() ? nullptr : SDL_strdup(file.c_str());
  pushEvent(e);
}

struct Opened {
  std::unique_ptr<host::OpenedPictures> pictures;
  std::vector<std::string> asked;
};

void openThroughTheRun(host::Window& window, Opened& opened) {
  window.setFileOpener([&opened](pc::Machine& m, const std::vector<std::string>& files) {
    opened.asked.insert(opened.asked.end(), files.begin(), files.end());
    return host::openWhileRunning(opened.pictures, m, files, std::nullopt);
  });
}

// Files dropped through SDL's event path go onto the picture drive, made and mapped
// at the first drop; the title names the drive. A file that is no picture is refused
// with its reason in the title, and the drive stays as it was.
TEST(WindowFiles, DroppedFilesAreOpenedOnThePictureDrive) {
  SKIP_WITHOUT_VIRTUAL_DISPLAY();
  testing_support::TempDir dir;
  const fs::path a = writeTestPng(dir.path() / "first.png"), b = writeTestPng(dir.path() / "second.png");
  pc::Machine m(configFor(AdapterKind::vga));
  fillWhite(m);
  WindowFixture w(m, optionsWith(1));
  Opened opened;
  openThroughTheRun(w.window, opened);
  w.settle(640, 480);
  EXPECT_EQ(w.window.title(), "tessaron test - Ctrl+F5 copies the page, Ctrl+F7 pastes");

  pushDrop(SDL_DROPBEGIN);
  pushDrop(SDL_DROPFILE, a.string());
  pushDrop(SDL_DROPFILE, b.string());
  pushDrop(SDL_DROPCOMPLETE);
  w.pollFor(100);
  ASSERT_TRUE(opened.pictures);
  EXPECT_EQ(opened.asked, (std::vector<std::string>{a.string(), b.string()})) << "one opening for the whole drop";
  ASSERT_EQ(m.config().drives.count('D'), 1u);
  EXPECT_EQ(m.config().drives.at('D'), opened.pictures->folder());
  EXPECT_TRUE(fs::exists(opened.pictures->folder() / "FIRST.TIF"));
  EXPECT_TRUE(fs::exists(opened.pictures->folder() / "SECOND.TIF"));
  EXPECT_NE(w.window.title().find(" - D: opened pictures"), std::string::npos) << w.window.title();
  EXPECT_NE(w.window.title().find("D: holds FIRST.TIF"), std::string::npos) << w.window.title();

  const fs::path text = dir.path() / "notes.txt";
  ASSERT_TRUE(sys::writeWholeFile(text, "hello", 5));
  pushDrop(SDL_DROPFILE, text.string());  // a drop of one file without its begin and end
  w.pollFor(100);
  EXPECT_NE(w.window.title().find("notes.txt"), std::string::npos) << w.window.title();
  EXPECT_EQ(opened.pictures->names(), (std::vector<std::string>{"FIRST.TIF", "SECOND.TIF"}));
}

bool haveXclip() { return std::system("command -v xclip >/dev/null 2>&1") == 0; }

std::vector<uint8_t> clipboardPng() {
  std::vector<uint8_t> bytes;
  FILE* p = ::popen("xclip -selection clipboard -t image/png -o 2>/dev/null", "r");
  if (!p) return bytes;
  uint8_t buf[65536];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) bytes.insert(bytes.end(), buf, buf + n);
  ::pclose(p);
  return bytes;
}

// Ctrl+F6 puts the screen on the clipboard and Ctrl+F5 the program's page with its
// resolution, each as a 1-bit PNG that xclip gives back; Ctrl+F7 takes a picture from
// the clipboard onto the picture drive, as a dropped file.
TEST(WindowClipboard, RoundTripsThroughXclip) {
  SKIP_WITHOUT_VIRTUAL_DISPLAY();
  if (!haveXclip()) GTEST_SKIP() << "needs xclip";
  pc::Machine m(configFor(AdapterKind::cga));
  drawTestPicture(m, AdapterKind::cga);
  pc::Frame frame;
  m.video().render(frame);
  WindowFixture w(m, optionsWith(1));
  Opened opened;
  openThroughTheRun(w.window, opened);
  w.settle(640, 400);

  pushKey(SDLK_F6, KMOD_LCTRL);
  w.pollFor(100);
  EXPECT_NE(w.window.title().find("the screen is on the clipboard"), std::string::npos) << w.window.title();
  {
    const sys::Result<formats::Picture> screen = formats::readPng(clipboardPng());
    ASSERT_TRUE(screen) << screen.error();
    ASSERT_EQ(screen->width, 640);
    ASSERT_EQ(screen->height, 200);
    int wrong = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 640; ++x) wrong += screen->white(x, y) != (frame.at(x, y) != 0);
    EXPECT_EQ(wrong, 0);
  }

  // The program's page: 64 x 16 pixels at 0x20000, 200 DPI, a pattern in its bytes.
  for (uint32_t i = 0; i < 8 * 16; ++i) m.memory().write8(0x20000 + i, static_cast<uint8_t>(i * 37));
  pc::Registers r;
  r.ax = 0xE501;
  r.es = 0x2000;
  r.bx = 0x1000;
  r.cx = 64;
  r.dx = 16;
  r.si = 8;
  r.di = 16;
  r.bp = 200;
  m.interrupt(0x2F, r);
  ASSERT_FALSE(r.flags & pc::Registers::carryFlag);
  pushKey(SDLK_F5, KMOD_LCTRL);
  w.pollFor(100);
  {
    const sys::Result<formats::Picture> page = formats::readPng(clipboardPng());
    ASSERT_TRUE(page) << page.error();
    ASSERT_EQ(page->width, 64);
    ASSERT_EQ(page->height, 16);
    EXPECT_NEAR(page->dpiX, 200, 0.5);
    EXPECT_NEAR(page->dpiY, 200, 0.5);
    int wrong = 0;
    for (int i = 0; i < 8 * 16; ++i) wrong += page->row(i / 8)[i % 8] != static_cast<uint8_t>(i * 37);
    EXPECT_EQ(wrong, 0);
  }

  testing_support::TempDir dir;
  const fs::path picture = writeTestPng(dir.path() / "given.png");
  ASSERT_EQ(std::system(("xclip -selection clipboard -t image/png -i < '" + picture.string() + "'").c_str()), 0);
  pushKey(SDLK_F7, KMOD_LCTRL);
  w.pollFor(100);
  ASSERT_TRUE(opened.pictures) << w.window.title();
  EXPECT_EQ(opened.pictures->names(), (std::vector<std::string>{"CLIPBOAR.TIF"}));
  EXPECT_NE(w.window.title().find(" - D: opened pictures"), std::string::npos) << w.window.title();
  // None of the window's keys reached the program.
  EXPECT_FALSE(m.keyboard().available());
}

// Ctrl+F8 writes what the window shows into the current folder: CGA's rows at its
// pixel aspect, 640 x 480.
TEST(WindowScreenshot, IsWrittenAsSeen) {
  SKIP_WITHOUT_VIRTUAL_DISPLAY();
  testing_support::TempDir dir;
  const fs::path before = fs::current_path();
  fs::current_path(dir.path());
  pc::Machine m(configFor(AdapterKind::cga));
  drawTestPicture(m, AdapterKind::cga);
  pc::Frame frame;
  m.video().render(frame);
  {
    WindowFixture w(m, optionsWith(1));
    w.settle(640, 400);
    pushKey(SDLK_F8, KMOD_LCTRL);
    w.pollFor(100);
  }
  fs::current_path(before);
  std::vector<fs::path> shots;
  for (const auto& e : fs::directory_iterator(dir.path())) shots.push_back(e.path());
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0].filename().string().rfind("tessaron-", 0), 0u) << shots[0];
  const sys::Result<std::string> bytes = sys::readWholeFile(shots[0]);
  ASSERT_TRUE(bytes);
  const sys::Result<formats::Picture> shot =
      formats::readPng(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
  ASSERT_TRUE(shot) << shot.error();
  ASSERT_EQ(shot->width, 640);
  ASSERT_EQ(shot->height, 480);
  int wrong = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) wrong += shot->white(x, y) != (frame.at(x, (2 * y + 1) * 200 / 960) != 0);
  EXPECT_EQ(wrong, 0);
}

}  // namespace
