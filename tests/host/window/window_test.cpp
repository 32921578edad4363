// The SDL window on a real X server. ctest runs each case on a virtual one of its own
// (program tests_window, label "window", see cmake/tessaron.cmake), which sets
// TESSARON_WINDOW_TESTS; elsewhere they skip, so that a desktop's window manager and
// pointer do not get in the way.
#include "host/window/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "host/front/button_pace.h"
#include "host/run/options.h"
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
  explicit WindowFixture(pc::Machine& m, const host::Options& o) : machine(m), window(o, "tessaron test") {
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

  pc::Machine& machine;
  host::Window window;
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
