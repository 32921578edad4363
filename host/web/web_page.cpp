#include "host/web/web_page.h"

#include <emscripten.h>

#include <SDL_keycode.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "host/front/button_pace.h"
#include "host/front/cursor_view.h"
#include "host/front/frame_convert.h"
#include "host/front/frame_pace.h"
#include "host/front/keymap.h"
#include "host/front/pointer_motion.h"
#include "host/front/window_layout.h"
#include "pc/frame.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/mouse.h"
#include "pc/scanner_card.h"
#include "pc/video.h"

// The page's script (page.js) keeps Module.page, the other side of these calls.
// clang-format off
EM_JS(void, web_present, (const uint8_t* pixels, int width, int height, int cssWidth, int cssHeight,
                         int x, int y, int w, int h), {
  Module.page.present(HEAPU8.subarray(pixels, pixels + width * height), width, height, cssWidth, cssHeight,
                      x, y, w, h);
});
EM_JS(void, web_cursor, (int visible, int left, int top, const uint32_t* patch), {
  Module.page.cursor(visible, left, top, visible ? HEAPU32.subarray(patch >> 2, (patch >> 2) + 256) : null);
});
EM_JS(int, web_next_event, (int32_t* out), {
  return Module.page.nextEvent(HEAP32.subarray(out >> 2, (out >> 2) + 4));
});
EM_JS(void, web_wait, (int ms), {
  Asyncify.handleSleep(function(wakeUp) { Module.page.wait(ms, wakeUp); });
});
EM_JS(void, web_bell, (), { Module.page.bell(); });
EM_JS(void, web_pointer_mode, (int relative), { Module.page.pointerMode(relative); });
EM_JS(void, web_trace, (const char* kind, const char* text), {
  Module.page.traceEvent(UTF8ToString(kind), UTF8ToString(text));
});
// clang-format on

namespace host::web {
namespace {

// Event records of the page's queue: type and three numbers.
enum class EventType : int32_t {
  pointerTo = 1,     // screen pixel (x, y) under the pointer
  pointerBy = 2,     // motion in 1/256 screen pixels (dx, dy)
  button = 3,        // driver button bit, down (1) or up (0)
  key = 4,           // keycode, modifiers, typed character (0: none)
  scanButton = 5,    // the scanner's own button
  picture = 6,       // the document under the scanner: 0 the sample, 1 the picked picture;
                     // its threshold: 0 the run's, 1 Otsu's, 2 the third number
  focusLost = 7,     // buttons held are let go
  resize = 8,        // room for the picture in device pixels (w, h), device pixels per CSS pixel x 1000
  squarePixels = 9,  // 1 on, 0 off
  fitWidth = 10,     // 1: a narrow or portrait page, where the screen takes all the room
                     // at any scale; 0: the largest whole scale that fits
};

constexpr double frameIntervalMs = pace::frameIntervalMs;
constexpr double restAfterMs = pace::restAfterMs;
constexpr double restIntervalMs = pace::restIntervalMs;
// In the browser each look costs a turn of its event loop and an unwinding of the
// program's stack; after longer without activity it looks only a few times a second.
constexpr double deepRestAfterMs = 5000;
constexpr double deepRestIntervalMs = 250;
// A busy program (a script, a scan, a print job) gives the browser a turn this often.
constexpr double busyYieldMs = 16;

}  // namespace

struct WebPage::State {
  Options options;
  pc::Frame frame;
  pc::Frame shown;
  uint64_t shownChanges = 0;
  uint64_t presents = 0;
  bool rendered = false;
  CursorView shownCursor;
  std::vector<uint8_t> pixels;  // the picture on the canvas
  int sentWidth = 0;

  int roomW = 640, roomH = 480;
  double devicePixelRatio = 1.0;
  bool squarePixels = false;
  bool fitWidth = false;
  bool layoutChanged = true;

  double nextCheckMs = 0;
  double lastCheckMs = 0;
  double lastActivityMs = 0;
  double lastYieldMs = 0;
  bool idle = false;

  bool userInput = true;
  uint8_t buttons = 0;
  ButtonPace pace;
  bool relative = false;
  RelativeMotion relativeMotion;

  std::function<void(const PictureChoice&)> onPicture;

  double aspect(const pc::Frame& f) const { return squarePixels ? 1.0 : f.pixelAspect; }

  // --- picture ---------------------------------------------------------------

  void present(const pc::Frame& f) {
    if (f.width <= 0 || f.height <= 0) return;
    PixelScale s = largestFittingScale(f.width, f.height, aspect(f), roomW, roomH);
    int w = f.width * s.x, h = f.height * s.y;
    if (fitWidth) {
      // All the room at the screen's aspect; the page keeps the pixels sharp.
      const double tall = f.height * aspect(f);
      const double k = std::min(roomW / static_cast<double>(f.width), roomH / tall);
      w = std::max(1, static_cast<int>(f.width * k));
      h = std::max(1, static_cast<int>(tall * k));
    } else if (s.x == 0) {
      const Placement p = placePicture(f.width, f.height, aspect(f), roomW, roomH);
      w = p.w;
      h = p.h;
    }
    const Rect changed = changedRect(f);
    pixels.assign(f.pixels.begin(), f.pixels.end());
    sentWidth = f.width;
    web_present(pixels.data(), f.width, f.height, static_cast<int>(std::lround(w / devicePixelRatio)),
                static_cast<int>(std::lround(h / devicePixelRatio)), changed.x, changed.y, changed.w, changed.h);
    layoutChanged = false;
    ++presents;
  }

  struct Rect {
    int x, y, w, h;
  };

  // The part of the picture that differs from the one on the canvas: the page
  // converts and uploads only that (a moving pointer changes a readout, not the
  // screen). The whole picture when its size changed.
  Rect changedRect(const pc::Frame& f) const {
    if (sentWidth != f.width || pixels.size() != f.pixels.size()) return {0, 0, f.width, f.height};
    const auto w = static_cast<std::size_t>(f.width);
    auto rowDiffers = [&](int y) {
      return std::memcmp(pixels.data() + y * w, f.pixels.data() + y * w, w) != 0;
    };
    int top = 0, bottom = f.height;
    while (top < bottom && !rowDiffers(top)) ++top;
    while (bottom > top && !rowDiffers(bottom - 1)) --bottom;
    if (top == bottom) return {0, 0, 0, 0};
    int left = f.width, right = 0;
    for (int y = top; y < bottom; ++y) {
      const uint8_t* a = pixels.data() + y * w;
      const uint8_t* b = f.pixels.data() + y * w;
      int x = 0;
      while (x < left && a[x] == b[x]) ++x;
      left = std::min(left, x);
      int r = f.width;
      while (r > right && a[r - 1] == b[r - 1]) --r;
      right = std::max(right, r);
    }
    if (left >= right) return {0, 0, 0, 0};
    return {left, top, right - left, bottom - top};
  }

  CursorView cursorOf(pc::Machine& machine) const {
    CursorView c = cursorOver(machine.mouse(), shown.graphics && shown.width > 0);
    if (c.visible) c.pictureChanges = presents;
    return c;
  }

  // The 16 x 16 cell under the cursor as the driver would leave it on the screen;
  // pixels beyond the screen's edge stay transparent.
  void sendCursor(const CursorView& c) {
    if (!c.visible) {
      web_cursor(0, 0, 0, nullptr);
      return;
    }
    const int left = c.x - c.image.hotX, top = c.y - c.image.hotY;
    uint32_t patch[256];
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        const int sx = left + x, sy = top + y;
        const bool inside = sx >= 0 && sy >= 0 && sx < shown.width && sy < shown.height;
        patch[y * 16 + x] = inside ? (shown.at(sx, sy) ? argbWhite : argbBlack) : 0;
      }
    }
    uint32_t drawn[256];
    std::memcpy(drawn, patch, sizeof drawn);
    drawCursor(c.image, c.image.hotX, c.image.hotY, drawn, 16, 16, 16);
    for (int i = 0; i < 256; ++i)
      if (patch[i] == 0) drawn[i] = 0;
    web_cursor(1, left, top, drawn);
  }

  bool presentIfChanged(pc::Machine& machine, bool force) {
    const uint64_t changes = machine.video().changeCount();
    const bool pictureChanged = !rendered || changes != shownChanges;
    if (pictureChanged) {
      machine.video().render(frame);
      shownChanges = changes;
      rendered = true;
      std::swap(frame, shown);
    }
    bool presented = false;
    if (pictureChanged || layoutChanged || force) {
      present(shown);
      presented = true;
    }
    const CursorView cursor = cursorOf(machine);
    if (!(cursor == shownCursor)) {
      sendCursor(cursor);
      shownCursor = cursor;
      presented = true;
    }
    return presented;
  }

  // --- pointer and keys ------------------------------------------------------

  bool feedingPointer(pc::Machine& machine) const { return userInput && machine.mouse().installed(); }

  void pointerTo(pc::Machine& machine, int x, int y) { movePointerTo(machine.mouse(), x, y); }

  void pointerBy(pc::Machine& machine, double dx, double dy) { relativeMotion.move(machine.mouse(), dx, dy); }

  void setButtons(pc::Machine& machine, uint8_t b) {
    if (userInput && b != buttons) pace.changed(machine.mouse());
    buttons = b;
    if (userInput) machine.mouse().hostButtons(buttons);
  }

  void keyDown(pc::Machine& machine, int32_t keycode, int32_t modifiers, int32_t typed) {
    if (!userInput) return;
    const auto mods = static_cast<uint16_t>(modifiers);
    std::optional<BiosKey> key = keyForKeyDown(static_cast<SDL_Keycode>(keycode), mods);
    if (!key && !(mods & (KMOD_CTRL | KMOD_LALT)) && typed > 0) key = keyForText(static_cast<char32_t>(typed));
    if (key) machine.keyboard().push(key->ascii, key->scanCode);
  }

  // The mode the page's pointer should be in: relative while the program slows the
  // mouse (so the slower cursor does not run away from the hand) or the user asked
  // for capture.
  void updatePointerMode(pc::Machine& machine) {
    const bool want = userInput && machine.mouse().installed() &&
                      (options.captureMouse || !isNormalRatio(machine.mouse()));
    if (want == relative) return;
    relative = want;
    relativeMotion.reset();
    web_pointer_mode(want ? 1 : 0);
  }

  enum class After { next, stop };

  After handle(pc::Machine& machine, const int32_t* e) {
    switch (static_cast<EventType>(e[0])) {
      case EventType::pointerTo:
        if (feedingPointer(machine) && !relative) pointerTo(machine, e[1], e[2]);
        break;
      case EventType::pointerBy:
        if (feedingPointer(machine)) pointerBy(machine, e[1] / 256.0, e[2] / 256.0);
        break;
      case EventType::button: {
        if (!feedingPointer(machine)) break;
        const auto bit = static_cast<uint8_t>(e[1] & (pc::mouse::leftButton | pc::mouse::rightButton));
        setButtons(machine, e[2] ? (buttons | bit) : (buttons & ~bit));
        // The next event waits until the program has read the buttons (ButtonPace).
        return After::stop;
      }
      case EventType::key:
        keyDown(machine, e[1], e[2], e[3]);
        // One key a poll, as from a hand on a keyboard: a burst from the device's
        // keyboard or a paste does not arrive at once.
        return After::stop;
      case EventType::scanButton:
        // The program never sees it as a key: it stops a scan on any key it reads.
        if (userInput) machine.scanner().pressButton();
        break;
      case EventType::picture:
        if (onPicture) {
          PictureChoice choice;
          choice.picture = e[1] != 0;
          choice.threshold = e[2] == 1   ? PictureChoice::Threshold::automatic
                             : e[2] == 2 ? PictureChoice::Threshold::value
                                         : PictureChoice::Threshold::run;
          choice.value = e[3];
          onPicture(choice);
        }
        break;
      case EventType::focusLost:
        if (buttons) setButtons(machine, 0);
        break;
      case EventType::resize:
        roomW = std::max(1, static_cast<int>(e[1]));
        roomH = std::max(1, static_cast<int>(e[2]));
        devicePixelRatio = e[3] > 0 ? e[3] / 1000.0 : 1.0;
        layoutChanged = true;
        break;
      case EventType::squarePixels:
        squarePixels = e[1] != 0;
        layoutChanged = true;
        break;
      case EventType::fitWidth:
        fitWidth = e[1] != 0;
        layoutChanged = true;
        break;
    }
    return After::next;
  }

  // Takes what the page has queued; false when nothing came.
  bool takeEvents(pc::Machine& machine) {
    bool saw = false;
    int32_t e[4];
    while (web_next_event(e)) {
      saw = true;
      if (handle(machine, e) == After::stop) break;
    }
    return saw;
  }
};

WebPage::WebPage(const Options& options) : state_(std::make_unique<State>()) {
  state_->options = options;
  state_->squarePixels = options.squarePixels;
}

WebPage::~WebPage() = default;

void WebPage::setPictureHandler(std::function<void(const PictureChoice&)> onPicture) { state_->onPicture = std::move(onPicture); }

void WebPage::poll(pc::Machine& machine, bool userInput) {
  State& s = *state_;
  if (s.userInput != userInput) {
    s.userInput = userInput;
    if (!userInput) s.buttons = 0;
  }
  double now = emscripten_get_now();
  // A button change the program has not read yet keeps every later event waiting,
  // so that a quick click is not over before the program looks.
  const bool holding = s.pace.holding(machine.mouse());
  bool sawEvent = !holding && s.takeEvents(machine);
  // Idle: nothing came in and the screen stood still at the last look. Rest until an
  // event or the next look; an event ends the rest at once. A script is the input
  // and never rests: its waits count polls, not time.
  if (!holding && userInput && !sawEvent && s.idle && now < s.nextCheckMs) {
    web_wait(static_cast<int>(std::ceil(s.nextCheckMs - now)));
    now = s.lastYieldMs = emscripten_get_now();
    sawEvent = s.takeEvents(machine);
  }
  s.updatePointerMode(machine);
  if (sawEvent) s.nextCheckMs = std::min(s.nextCheckMs, s.lastCheckMs + frameIntervalMs);
  bool changed = false;
  if (now >= s.nextCheckMs) {
    changed = s.presentIfChanged(machine, false);
    if (sawEvent || changed) s.lastActivityMs = now;
    s.lastCheckMs = now;
    const double still = now - s.lastActivityMs;
    s.nextCheckMs = now + (still >= deepRestAfterMs ? deepRestIntervalMs
                           : still >= restAfterMs   ? restIntervalMs
                                                    : frameIntervalMs);
  } else if (sawEvent) {
    s.lastActivityMs = now;
  }
  s.idle = !holding && !sawEvent && !changed;
  // A program that keeps polling without rest still lets the page draw and take input.
  if (now - s.lastYieldMs >= busyYieldMs) {
    web_wait(0);
    s.lastYieldMs = emscripten_get_now();
  }
}

void WebPage::bell() { web_bell(); }

void WebPage::presentNow(pc::Machine& machine) { state_->presentIfChanged(machine, true); }

void WebPage::holdLastFrame(pc::Machine& machine) {
  State& s = *state_;
  const pc::Frame& last = machine.video().lastGraphicsFrame();
  if (last.width <= 0 || last.height <= 0) return;
  s.shown = last;
  s.present(s.shown);
  s.shownCursor = {};
  s.sendCursor(s.shownCursor);
}

void WebPage::traceEvent(std::string_view kind, std::string_view text) {
  const std::string k(kind), t(text);
  web_trace(k.c_str(), t.c_str());
}

}  // namespace host::web
