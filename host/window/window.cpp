#include "host/window/window.h"

#include <SDL.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <optional>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/front/button_pace.h"
#include "host/front/cursor_view.h"
#include "host/front/frame_convert.h"
#include "host/front/frame_pace.h"
#include "host/front/keymap.h"
#include "host/front/pointer_motion.h"
#include "host/front/window_layout.h"
#include "formats/png/png_writer.h"
#include "host/recovery/recovery_image.h"
#include "host/window/bell_sound.h"
#include "host/window/clipboard.h"
#include "pc/frame.h"
#include "pc/host_integration.h"
#include "pc/memory.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/mouse.h"
#include "pc/scanner_card.h"
#include "pc/video.h"
#include "pc/video_render.h"
#include "sys/console.h"
#include "sys/files.h"

namespace host {
namespace {

using pace::frameIntervalMs;
using pace::restAfterMs;
using pace::restIntervalMs;

constexpr uint8_t ctrlXAscii = 24;
constexpr uint8_t ctrlXScan = 0x2D;

const char* const releaseHint = " - Ctrl+F10 releases the mouse";
const char* const captureHint = " - click to capture the mouse";
const char* const endedHint = " - ended, press a key to close";
const char* const scanHint = " - F9 is the scanner's button";
const char* const keysHint = " - Ctrl+F5 copies the page, Ctrl+F7 pastes";

// A picture from the clipboard is opened as a dropped file of this name.
constexpr const char* pastedName = "clipboard";

// The screen's rows as 1-bit rows (a set bit white), `stride` bytes each, each row
// `repeat` times (the rows a row of the screen covers when the aspect is corrected).
std::vector<uint8_t> packRows(const pc::Frame& f, int outHeight, std::size_t stride) {
  std::vector<uint8_t> rows(stride * static_cast<std::size_t>(outHeight), 0);
  for (int oy = 0; oy < outHeight; ++oy) {
    const int y = static_cast<int>((2L * oy + 1) * f.height / (2L * outHeight));
    uint8_t* out = rows.data() + stride * static_cast<std::size_t>(oy);
    for (int x = 0; x < f.width; ++x)
      if (f.at(x, y)) out[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
  }
  return rows;
}

// The page the program described, with the part the screen shows newer laid over it
// (as the recovery copy takes it), as a PNG at the page's resolution.
sys::Result<std::vector<uint8_t>> pagePng(pc::Machine& machine) {
  const std::optional<pc::PageLayout>& layout = machine.integration().page();
  if (!layout || layout->width == 0 || layout->height == 0) return sys::fail("the program has no page to copy");
  PageImage image;
  image.memory = machine.memory().span(0, pc::Memory::size);
  image.layout = *layout;
  ScreenPart part;
  if (const std::optional<pc::ViewOnScreen>& v = machine.integration().view()) {
    const pc::Scanout scanout = machine.video().scanout();
    if (scanout.graphicsMode && v->screenX % 8 == 0 && v->screenX + 8 * v->widthBytes <= scanout.width &&
        v->screenY + v->height <= scanout.height) {
      part.view = *v;
      part.bytes.assign(std::size_t{v->widthBytes} * v->height, 0);
      for (int r = 0; r < v->height; ++r)
        pc::graphicsRowBytes(machine.memory(), scanout, v->screenY + r, v->screenX / 8, v->widthBytes,
                             part.bytes.data() + std::size_t{v->widthBytes} * r);
      image.screen = &part;
    }
  }
  std::vector<uint8_t> rows(image.size());
  image.compose(rows.data());
  const double dpi = layout->dpi ? layout->dpi : 0;
  return formats::encodePng1(layout->width, layout->height, rows.data(), image.fileRowBytes(),
                             dpi > 0 ? formats::dpiDensity(dpi, dpi) : formats::PngDensity{});
}

// The page's resolution, when the program described its page: the screen shows it a
// page pixel to a screen pixel.
double pageDpi(pc::Machine& machine) {
  const std::optional<pc::PageLayout>& layout = machine.integration().page();
  return layout ? layout->dpi : 0;
}

// A name in the current folder that no file has yet.
std::filesystem::path freshScreenshotName() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::error_code ec;
  std::filesystem::path name = std::string("tessaron-") + stamp + ".png";
  for (int n = 2; std::filesystem::exists(name, ec) && n < 1000; ++n)
    name = std::string("tessaron-") + stamp + "-" + std::to_string(n) + ".png";
  return name;
}

uint8_t buttonBit(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return pc::mouse::leftButton;
    case SDL_BUTTON_RIGHT:
      return pc::mouse::rightButton;
    default:
      return 0;
  }
}

// Decodes one UTF-8 sequence; malformed bytes come back as U+FFFD, one at a time.
char32_t nextCodePoint(const char*& p) {
  const auto b = static_cast<unsigned char>(*p++);
  if (b < 0x80) return b;
  int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  char32_t cp = b & (0x3F >> extra);
  for (; extra > 0; --extra) {
    const auto c = static_cast<unsigned char>(*p);
    if ((c & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (c & 0x3F);
    ++p;
  }
  return cp;
}

// Whether OpenGL here is a graphics card's. A software rasterizer (Mesa's llvmpipe)
// costs a dozen threads, tens of megabytes and milliseconds a frame for what the
// window surface does better, so the window presents through the surface then. The
// question is asked in a child process, so that a software GL's threads and memory
// never come into this one; SDL_RENDER_DRIVER, when set, decides instead.
enum class Present { renderer, surface };
std::optional<Present> knownPresent;

bool softwareGlName(const char* name) {
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software"})
    if (std::strstr(name, soft)) return true;
  return false;
}

Present probePresent() {
  int fds[2];
  if (pipe(fds) != 0) return Present::renderer;
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    char answer = 's';
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
      SDL_Window* w = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
      SDL_GLContext gl = w ? SDL_GL_CreateContext(w) : nullptr;
      using GetString = const unsigned char* (*)(unsigned);
      auto getString = gl ? reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString")) : nullptr;
      constexpr unsigned glRenderer = 0x1F01;
      const unsigned char* name = getString ? getString(glRenderer) : nullptr;
      if (name && !softwareGlName(reinterpret_cast<const char*>(name))) answer = 'h';
    }
    [[maybe_unused]] const ssize_t n = write(fds[1], &answer, 1);
    _exit(0);
  }
  close(fds[1]);
  char answer = 's';
  if (child < 0 || read(fds[0], &answer, 1) != 1) answer = child < 0 ? 'h' : 's';
  close(fds[0]);
  if (child > 0) waitpid(child, nullptr, 0);
  return answer == 'h' ? Present::renderer : Present::surface;
}

Present choosePresent() {
  if (const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER); driver && *driver)
    return std::strcmp(driver, "software") == 0 ? Present::surface : Present::renderer;
  if (!knownPresent) knownPresent = probePresent();
  return *knownPresent;
}

// The screen pixels a cursor cell covers, cut to the picture.
SDL_Rect cursorCell(const CursorView& c, int width, int height) {
  if (!c.visible) return {0, 0, 0, 0};
  const int left = std::max(0, c.x - c.image.hotX), top = std::max(0, c.y - c.image.hotY);
  const int right = std::min(width, c.x - c.image.hotX + 16), bottom = std::min(height, c.y - c.image.hotY + 16);
  if (right <= left || bottom <= top) return {0, 0, 0, 0};
  return {left, top, right - left, bottom - top};
}

}  // namespace

struct Window::State {
  Options options;
  std::string title;
  SDL_Window* window = nullptr;
  // A renderer where GL is a graphics card's, else the window surface (renderer null).
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int textureW = 0, textureH = 0;
  BellSound bellSound;

  // The picture rendered at the last check and the one on the screen.
  pc::Frame frame;
  pc::Frame shown;
  CursorView shownCursor;
  uint64_t shownChanges = 0;
  std::vector<uint32_t> clean;  // the shown picture converted, without the cursor
  std::vector<uint32_t> argb;   // and with it
  bool rendered = false;
  bool everShown = false;  // the window is on the screen
  bool redraw = false;     // the window needs the same picture again (exposed, resized)
  Uint64 nextCheckMs = 0;
  bool changedAtLastCheck = true;
  bool idle = false;
  std::vector<int> sourceColumn;  // the surface path's column map, by output column
  Uint64 lastActivityMs = 0;
  Uint64 lastCheckMs = 0;

  bool squarePixels = false;
  bool fullscreen = false;
  bool scaleNoted = false;
  std::string shownTitle;
  // A note in the title bar for a few seconds.
  std::string notice;
  Uint64 noticeUntilMs = 0;

  // Pointer.
  bool userInput = true;
  uint8_t hostButtons = 0;
  ButtonPace pace;
  bool captured = false;      // capture mode: the pointer belongs to the window
  bool slowReleased = false;  // the user released the pointer held for a slowed mouse
  bool relative = false;      // SDL's relative mode is on
  bool hostCursorShown = true;
  uint32_t programMoves = 0;
  bool wasNormal = true;
  RelativeMotion relativeMotion;
  bool suppressText = false;

  bool closeRequested = false;
  bool ctrlXPushed = false;

  // Files dropped on the window and the clipboard.
  FileOpener opener;
  bool dropping = false;
  std::vector<std::string> dropped;
  std::filesystem::path pasteFolder;  // where pictures from the clipboard are put
  int pastes = 0;

  ~State() {
    if (!pasteFolder.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(pasteFolder, ec);
    }
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
  }

  void outputSize(int& w, int& h) const {
    w = h = 0;
    if (renderer) {
      SDL_GetRendererOutputSize(renderer, &w, &h);
    } else if (SDL_Surface* out = SDL_GetWindowSurface(window)) {
      w = out->w;
      h = out->h;
    }
  }

  double aspect(const pc::Frame& f) const { return squarePixels ? 1.0 : f.pixelAspect; }

  // --- picture ---------------------------------------------------------------

  void sizeWindowFor(const pc::Frame& f) {
    if (fullscreen || f.width <= 0 || f.height <= 0) return;
    SDL_Rect usable{0, 0, 1024, 768};
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
    SDL_GetDisplayUsableBounds(display, &usable);
    const WindowScale fit = desktopScale(options.scale, f.width, f.height, aspect(f), usable.w, usable.h);
    const PixelScale s = fit.scale;
    // A window larger than the desktop would open off its edges.
    if (fit.lowered && !scaleNoted) {
      std::fprintf(stderr, "%s: --scale %d does not fit the screen (%d x %d); the window is at scale %d\n",
                   title.c_str(), options.scale, usable.w, usable.h, s.x);
      scaleNoted = true;
    }
    SDL_SetWindowSize(window, f.width * s.x, f.height * s.y);
  }

  Placement placement(const pc::Frame& f) const {
    int outW = 0, outH = 0;
    outputSize(outW, outH);
    return placePicture(f.width, f.height, aspect(f), outW, outH);
  }

  // The surface path: the part `dirty` of the output (all of it when null) made from
  // the converted picture, each output pixel from the screen pixel under its centre,
  // as the renderer's nearest-pixel scaling does.
  void drawSurface(const SDL_Rect* dirty) {
    SDL_Surface* out = SDL_GetWindowSurface(window);
    if (!out) return;
    SDL_Rect clipped;
    const SDL_Rect screen{0, 0, out->w, out->h};
    if (dirty) {
      if (!SDL_IntersectRect(dirty, &screen, &clipped)) return;
      dirty = &clipped;
    }
    const Placement p = shown.width > 0 ? placement(shown) : Placement{};
    const bool direct = out->format->BytesPerPixel == 4 && (out->format->format == SDL_PIXELFORMAT_ARGB8888 ||
                                                            out->format->format == SDL_PIXELFORMAT_RGB888);
    if (!dirty) SDL_FillRect(out, nullptr, SDL_MapRGB(out->format, 0, 0, 0));
    if (p.w > 0 && p.h > 0 && argb.size() == static_cast<size_t>(shown.width) * shown.height) {
      SDL_Rect area{p.x, p.y, p.w, p.h};
      SDL_Rect part;
      if (!SDL_IntersectRect(&area, dirty ? dirty : &area, &part) || !SDL_IntersectRect(&part, &screen, &part))
        part = {0, 0, 0, 0};
      if (direct && part.w > 0 && part.h > 0) {
        if (sourceColumn.size() != static_cast<size_t>(p.w)) sourceColumn.assign(static_cast<size_t>(p.w), -1);
        for (int ox = 0; ox < p.w; ++ox)
          sourceColumn[static_cast<size_t>(ox)] = static_cast<int>((2L * ox + 1) * shown.width / (2L * p.w));
        SDL_LockSurface(out);
        for (int oy = part.y; oy < part.y + part.h; ++oy) {
          const long sy = (2L * (oy - p.y) + 1) * shown.height / (2L * p.h);
          const uint32_t* in = argb.data() + sy * shown.width;
          auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) + static_cast<long>(oy) * out->pitch);
          for (int ox = part.x; ox < part.x + part.w; ++ox) row[ox] = in[sourceColumn[static_cast<size_t>(ox - p.x)]];
        }
        SDL_UnlockSurface(out);
      } else if (part.w > 0 && part.h > 0) {
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(
            argb.data(), shown.width, shown.height, 32, shown.width * 4, SDL_PIXELFORMAT_ARGB8888);
        if (picture) {
          SDL_Rect dst{p.x, p.y, p.w, p.h};
          SDL_BlitScaled(picture, nullptr, out, &dst);
          SDL_FreeSurface(picture);
        }
      }
    }
    if (dirty) {
      SDL_UpdateWindowSurfaceRects(window, dirty, 1);
    } else {
      SDL_UpdateWindowSurface(window);
    }
  }

  // The output pixels that show the screen pixels of `cell`, with a pixel's margin.
  SDL_Rect outputRect(const SDL_Rect& cell) const {
    const Placement p = placement(shown);
    if (cell.w <= 0 || shown.width <= 0 || p.w <= 0) return {0, 0, 0, 0};
    const int x0 = p.x + static_cast<int>(static_cast<long>(cell.x) * p.w / shown.width) - 1;
    const int y0 = p.y + static_cast<int>(static_cast<long>(cell.y) * p.h / shown.height) - 1;
    const int x1 = p.x + static_cast<int>((static_cast<long>(cell.x + cell.w) * p.w + shown.width - 1) / shown.width) + 1;
    const int y1 = p.y + static_cast<int>((static_cast<long>(cell.y + cell.h) * p.h + shown.height - 1) / shown.height) + 1;
    return {x0, y0, x1 - x0, y1 - y0};
  }

  // The whole output again: the picture with the cursor, black around it.
  void presentAll() {
    if (renderer) {
      draw();
      SDL_RenderPresent(renderer);
    } else {
      drawSurface(nullptr);
    }
    redraw = false;
  }

  void draw() {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    if (texture && shown.width > 0) {
      const Placement p = placement(shown);
      const SDL_Rect dst{p.x, p.y, p.w, p.h};
      SDL_RenderCopy(renderer, texture, nullptr, &dst);
    }
  }

  // The picture with the cursor over it into argb; only the cursor's cells again when
  // the picture is the one converted last.
  void upload(const pc::Frame& f, const CursorView& cursor, const CursorView& before, bool pictureChanged) {
    const size_t pixels = static_cast<size_t>(f.width) * f.height;
    if (pictureChanged || clean.size() != pixels || argb.size() != pixels) {
      clean.resize(pixels);
      convertFrame(f, clean.data(), f.width);
      argb = clean;
    } else {
      const SDL_Rect old = cursorCell(before, f.width, f.height);
      for (int y = old.y; y < old.y + old.h; ++y)
        std::copy_n(clean.data() + static_cast<size_t>(y) * f.width + old.x, old.w,
                    argb.data() + static_cast<size_t>(y) * f.width + old.x);
    }
    if (cursor.visible) drawCursor(cursor.image, cursor.x, cursor.y, argb.data(), f.width, f.height, f.width);
    if (!renderer) return;
    if (!texture || textureW != f.width || textureH != f.height) {
      if (texture) SDL_DestroyTexture(texture);
      texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, f.width,
                                  f.height);
      if (!texture) return;
      SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
      textureW = f.width;
      textureH = f.height;
    }
    SDL_UpdateTexture(texture, nullptr, argb.data(), f.width * static_cast<int>(sizeof(uint32_t)));
  }

  CursorView cursorOf(pc::Machine& machine, const pc::Frame& f) const {
    return cursorOver(machine.mouse(), f.graphics);
  }

  // Presents the machine's screen when the picture or the cursor changed since the
  // last present. The video card's change count spares rendering a still picture.
  bool presentIfChanged(pc::Machine& machine) {
    const uint64_t changes = machine.video().changeCount();
    const bool pictureChanged = !rendered || changes != shownChanges;
    if (pictureChanged) {
      machine.video().render(frame);
      shownChanges = changes;
      rendered = true;
    }
    const pc::Frame& next = pictureChanged ? frame : shown;
    const CursorView cursor = cursorOf(machine, next);
    if (!pictureChanged && cursor == shownCursor) return false;
    const bool resized = !everShown || next.width != shown.width || next.height != shown.height ||
                         next.pixelAspect != shown.pixelAspect;
    if (pictureChanged) std::swap(frame, shown);
    const CursorView before = shownCursor;
    shownCursor = cursor;
    if (shown.width <= 0 || shown.height <= 0) return false;
    if (resized) sizeWindowFor(shown);
    upload(shown, cursor, before, pictureChanged || resized);
    const bool firstShow = !everShown;
    if (firstShow) {
      if (!fullscreen) SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
      SDL_ShowWindow(window);
      everShown = true;
    }
    if (renderer || pictureChanged || resized || firstShow || redraw) {
      presentAll();
    } else {
      // Only the cursor moved: the surface takes the two cells and nothing else.
      const SDL_Rect from = outputRect(cursorCell(before, shown.width, shown.height));
      const SDL_Rect to = outputRect(cursorCell(cursor, shown.width, shown.height));
      SDL_Rect dirty;
      SDL_UnionRect(&from, &to, &dirty);
      if (dirty.w > 0 && dirty.h > 0) drawSurface(&dirty);
    }
    return true;
  }

  void toggleFullscreen() { setFullscreen(!fullscreen); }

  // Full screen is the desktop's size at the display's corner before it is the
  // desktop's full-screen state: without a window manager nobody acts on that state,
  // and the window would stay as it was while SDL drew for the whole screen.
  void setFullscreen(bool on) {
    fullscreen = on;
    if (on) {
      SDL_Rect bounds{0, 0, 0, 0};
      if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &bounds) == 0 && bounds.w > 0) {
        SDL_SetWindowPosition(window, bounds.x, bounds.y);
        SDL_SetWindowSize(window, bounds.w, bounds.h);
      }
      SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
      SDL_SetWindowFullscreen(window, 0);
      sizeWindowFor(shown);
      SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    redraw = true;
  }

  void toggleSquarePixels() {
    squarePixels = !squarePixels;
    sizeWindowFor(shown);
    redraw = true;
  }

  // --- pointer ---------------------------------------------------------------

  // Window points to output pixels (they differ on HiDPI screens).
  double pointScaleX() const {
    int w = 0, h = 0, outW = 0, outH = 0;
    SDL_GetWindowSize(window, &w, &h);
    outputSize(outW, outH);
    return w > 0 ? static_cast<double>(outW) / w : 1.0;
  }
  double pointScaleY() const {
    int w = 0, h = 0, outW = 0, outH = 0;
    SDL_GetWindowSize(window, &w, &h);
    outputSize(outW, outH);
    return h > 0 ? static_cast<double>(outH) / h : 1.0;
  }

  bool pointerInWindow() const { return SDL_GetMouseFocus() == window; }
  bool haveFocus() const { return SDL_GetKeyboardFocus() == window; }

  // Whether the motion of the hand goes to the program at all.
  bool feedingPointer(pc::Machine& machine) const {
    if (!userInput || !machine.mouse().installed()) return false;
    if (options.captureMouse) return captured;
    return true;
  }

  // The seamless pointer: the cursor to the screen pixel under the host pointer.
  void followPointer(pc::Machine& machine, int windowX, int windowY) {
    if (shown.width <= 0) return;
    pc::MouseDriver& m = machine.mouse();
    const Placement p = placement(shown);
    const ScreenPoint s = toScreen(p, shown.width, shown.height, (windowX + 0.5) * pointScaleX(),
                                   (windowY + 0.5) * pointScaleY());
    movePointerTo(m, static_cast<int>(std::floor(s.x)), static_cast<int>(std::floor(s.y)));
  }

  // Relative motion (capture, or a slowed mouse): the hand's movement from window
  // points into screen pixels.
  void moveRelative(pc::Machine& machine, int relX, int relY) {
    if (shown.width <= 0) return;
    const Placement p = placement(shown);
    if (p.w <= 0 || p.h <= 0) return;
    relativeMotion.move(machine.mouse(), relX * pointScaleX() * shown.width / p.w,
                        relY * pointScaleY() * shown.height / p.h);
  }

  void warpToCursor(pc::Machine& machine) {
    if (shown.width <= 0) return;
    const pc::MouseDriver& m = machine.mouse();
    const ScreenPoint o = toOutput(placement(shown), shown.width, shown.height, m.x(), m.y());
    SDL_WarpMouseInWindow(window, static_cast<int>(o.x / pointScaleX()),
                          static_cast<int>(o.y / pointScaleY()));
  }

  // Relative mode is on while the mouse is captured, and while the program slows the
  // mouse (so the slower cursor does not run away from the hand); off otherwise.
  void updatePointerMode(pc::Machine& machine) {
    pc::MouseDriver& m = machine.mouse();
    const bool normal = isNormalRatio(m);
    if (normal) slowReleased = false;
    // The slowed cursor has fallen behind the hand; when the normal ratio returns the
    // host pointer takes up where the cursor is.
    const bool backToNormal = normal && !wasNormal;
    wasNormal = normal;
    bool wantRelative = false;
    if (userInput && m.installed() && haveFocus()) {
      wantRelative = options.captureMouse ? captured : (!normal && !slowReleased);
    }
    if (wantRelative != relative) {
      SDL_SetRelativeMouseMode(wantRelative ? SDL_TRUE : SDL_FALSE);
      relative = wantRelative;
      relativeMotion.reset();
    }
    const uint32_t moves = m.programMoveCount();
    const bool programMoved = moves != programMoves;
    programMoves = moves;
    if ((programMoved || backToNormal) && userInput && !relative && !options.captureMouse &&
        pointerInWindow())
      warpToCursor(machine);
    const bool showHost = options.captureMouse && !captured;
    if (showHost != hostCursorShown) {
      SDL_ShowCursor(showHost ? SDL_ENABLE : SDL_DISABLE);
      hostCursorShown = showHost;
    }
    updateTitle(waitsForScanButton(machine));
  }

  // The editor waits for the hand to start down the document (the card is on, the
  // hand still); nothing on its screen says which key is the scanner's button.
  static bool waitsForScanButton(pc::Machine& machine) {
    const pc::ScannerCard& scanner = machine.scanner();
    return scanner.installed() && scanner.powered() && !scanner.handMoving();
  }

  void updateTitle(bool scanButtonAwaited) {
    std::string t = title;
    if (scanButtonAwaited) t += scanHint;
    if (opener) t += keysHint;
    if (!notice.empty() && SDL_GetTicks64() < noticeUntilMs)
      t += " - " + notice;
    else
      notice.clear();
    if (relative)
      t += releaseHint;
    else if (userInput && ((options.captureMouse && !captured) || slowReleased))
      t += captureHint;
    if (t != shownTitle) {
      SDL_SetWindowTitle(window, t.c_str());
      shownTitle = t;
    }
  }

  void releasePointer(pc::Machine& machine) {
    if (options.captureMouse)
      captured = false;
    else if (!isNormalRatio(machine.mouse()))
      slowReleased = true;
    setButtons(machine, 0);
  }

  void setButtons(pc::Machine& machine, uint8_t buttons) {
    if (!userInput) {
      hostButtons = buttons;
      return;
    }
    if (buttons != hostButtons) pace.changed(machine.mouse());
    hostButtons = buttons;
    machine.mouse().hostButtons(hostButtons);
  }

  // --- events ----------------------------------------------------------------

  void requestClose(pc::Machine& machine) {
    closeRequested = true;
    if (ctrlXPushed) return;
    // Type-ahead must not keep the key out of a full buffer.
    machine.keyboard().flush();
    machine.keyboard().push(ctrlXAscii, ctrlXScan);
    ctrlXPushed = true;
  }

  void pushKey(pc::Machine& machine, BiosKey k) {
    if (userInput) machine.keyboard().push(k.ascii, k.scanCode);
  }

  enum class After { next, stop };

  After handle(pc::Machine& machine, const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT:
        requestClose(machine);
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE:
            requestClose(machine);
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_RESTORED:
            redraw = true;
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            // A button held while the focus goes would never be seen released.
            if (hostButtons) setButtons(machine, 0);
            break;
          default:
            break;
        }
        break;
      case SDL_KEYDOWN:
        return keyDown(machine, e.key);
      case SDL_DROPBEGIN:
        dropping = true;
        dropped.clear();
        break;
      case SDL_DROPFILE:
        if (e.drop.file) {
          dropped.emplace_back(e.drop.file);
          SDL_free(e.drop.file);
        }
        if (!dropping) openDropped(machine);
        break;
      case SDL_DROPTEXT:
        if (e.drop.file) SDL_free(e.drop.file);
        break;
      case SDL_DROPCOMPLETE:
        dropping = false;
        openDropped(machine);
        break;
      case SDL_TEXTINPUT:
        if (!suppressText) {
          for (const char* p = e.text.text; *p;)
            if (auto k = keyForText(nextCodePoint(p))) pushKey(machine, *k);
        }
        suppressText = false;
        break;
      case SDL_MOUSEMOTION:
        if (!feedingPointer(machine)) break;
        if (relative || options.captureMouse || !isNormalRatio(machine.mouse()))
          moveRelative(machine, e.motion.xrel, e.motion.yrel);
        else
          followPointer(machine, e.motion.x, e.motion.y);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        if (!userInput || !machine.mouse().installed()) break;
        // The click that takes the pointer back is the window's, not the program's.
        if (down && ((options.captureMouse && !captured) || slowReleased)) {
          if (options.captureMouse) captured = true;
          slowReleased = false;
          return After::stop;
        }
        if (!feedingPointer(machine)) break;
        const uint8_t bit = buttonBit(e.button.button);
        if (!bit) break;
        if (!relative && !options.captureMouse && isNormalRatio(machine.mouse()))
          followPointer(machine, e.button.x, e.button.y);
        setButtons(machine, down ? (hostButtons | bit) : (hostButtons & ~bit));
        // The next event waits until the program has read the buttons (ButtonPace).
        return After::stop;
      }
      default:
        break;
    }
    return After::next;
  }

  // --- files, the clipboard, screenshots ----------------------------------------

  void say(const std::string& text) {
    sys::printErr("tessaron: " + text + "\n");
    notice = text;
    noticeUntilMs = SDL_GetTicks64() + 8000;
  }

  void openFiles(pc::Machine& machine, const std::vector<std::string>& files) {
    if (files.empty()) return;
    if (!opener) {
      say("this program opens no pictures");
      return;
    }
    const sys::Result<OpenedFiles> opened = opener(machine, files);
    if (!opened) {
      say(opened.error());
      return;
    }
    const std::string named = std::string(" - ") + opened->drive + ": opened pictures";
    if (title.find(named) == std::string::npos) title += named;
    say(opened->summary);
  }

  void openDropped(pc::Machine& machine) {
    std::vector<std::string> files;
    files.swap(dropped);
    openFiles(machine, files);
  }

  void windowKey(pc::Machine& machine, SDL_Keycode key) {
    const ClipboardTool tool = clipboardToolFor(SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "");
    pc::Frame screen;
    machine.video().render(screen);
    const double dpi = pageDpi(machine);
    switch (key) {
      case SDLK_F5: {
        const sys::Result<std::vector<uint8_t>> png = pagePng(machine);
        const sys::Status copied = png ? copyToClipboard(tool, "image/png", *png) : sys::Status(png.failure());
        say(copied ? "the page is on the clipboard" : "cannot copy the page: " + copied.error());
        break;
      }
      case SDLK_F6: {
        if (!screen.graphics || screen.width <= 0) {
          say("cannot copy the screen: it is in text mode");
          break;
        }
        const std::size_t stride = (static_cast<std::size_t>(screen.width) + 7) / 8;
        const std::vector<uint8_t> rows = packRows(screen, screen.height, stride);
        // A tall pixel covers more of the page's height: fewer pixels an inch down.
        const formats::PngDensity density = dpi > 0 ? formats::dpiDensity(dpi, dpi / screen.pixelAspect)
                                                    : formats::aspectDensity(screen.pixelAspect);
        const sys::Result<std::vector<uint8_t>> png =
            formats::encodePng1(screen.width, screen.height, rows.data(), stride, density);
        const sys::Status copied = png ? copyToClipboard(tool, "image/png", *png) : sys::Status(png.failure());
        say(copied ? "the screen is on the clipboard" : "cannot copy the screen: " + copied.error());
        break;
      }
      case SDLK_F7:
        paste(machine, tool);
        break;
      case SDLK_F8: {
        if (!screen.graphics || screen.width <= 0) {
          say("no screenshot: the screen is in text mode");
          break;
        }
        // As the window shows it: rows repeated to the pixel aspect.
        const int height = std::max(1, static_cast<int>(std::lround(screen.height * aspect(screen))));
        const std::size_t stride = (static_cast<std::size_t>(screen.width) + 7) / 8;
        const std::vector<uint8_t> rows = packRows(screen, height, stride);
        const std::filesystem::path file = freshScreenshotName();
        const sys::Status written = formats::writePng1(file, screen.width, height, rows.data(), stride,
                                                       dpi > 0 ? formats::dpiDensity(dpi, dpi) : formats::PngDensity{});
        say(written ? "screenshot " + file.string() : written.error());
        break;
      }
      default:
        break;
    }
  }

  void paste(pc::Machine& machine, ClipboardTool tool) {
    const sys::Result<ClipboardContent> content = pasteFromClipboard(tool);
    if (!content) {
      say("nothing pasted: " + content.error());
      return;
    }
    if (!content->files.empty()) {
      openFiles(machine, content->files);
      return;
    }
    std::error_code ec;
    if (pasteFolder.empty()) {
      const char* base = std::getenv("TMPDIR");
      std::string pattern =
          (std::filesystem::path(base && *base ? base : "/tmp") / "tessaron-paste-XXXXXX").string();
      if (!::mkdtemp(pattern.data())) {
        say("nothing pasted: cannot make a folder for the picture");
        return;
      }
      pasteFolder = pattern;
    }
    // Numbered on, so that each paste is a picture of its own on the drive.
    ++pastes;
    const std::filesystem::path file = pasteFolder / (std::string(pastedName) + (pastes > 1 ? std::to_string(pastes) : ""));
    if (!sys::writeWholeFile(file, content->bytes.data(), content->bytes.size())) {
      say("nothing pasted: cannot write " + file.string());
      return;
    }
    openFiles(machine, {file.string()});
  }

  After keyDown(pc::Machine& machine, const SDL_KeyboardEvent& event) {
    const SDL_Keysym& k = event.keysym;
    const bool ctrl = k.mod & KMOD_CTRL;
    const bool plain = !(k.mod & (KMOD_CTRL | KMOD_ALT | KMOD_SHIFT | KMOD_GUI));
    if (k.sym == SDLK_F11 && plain) {
      if (!event.repeat) toggleFullscreen();
      return After::next;
    }
    if (k.sym == SDLK_F12 && plain) {
      if (!event.repeat) toggleSquarePixels();
      return After::next;
    }
    if (k.sym == SDLK_F10 && ctrl) {
      releasePointer(machine);
      return After::next;
    }
    // The clipboard and the screenshot: Ctrl with F5 to F8.
    const bool ctrlOnly = ctrl && !(k.mod & (KMOD_ALT | KMOD_SHIFT | KMOD_GUI));
    if (ctrlOnly && k.sym >= SDLK_F5 && k.sym <= SDLK_F8) {
      if (!event.repeat) windowKey(machine, k.sym);
      return After::next;
    }
    // The scanner's own button. The program never sees the key: it stops a scan on
    // any key it reads.
    if (k.sym == SDLK_F9 && plain) {
      if (!event.repeat) machine.scanner().pressButton();
      return After::next;
    }
    const auto key = keyForKeyDown(k.sym, k.mod);
    suppressText = key && (k.mod & (KMOD_CTRL | KMOD_LALT));
    if (key) pushKey(machine, *key);
    return After::next;
  }
};

// Made only once the video subsystem is up, which the destructor quits.
Window::Window(const Options& options, const char* title) : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.options = options;
  s.title = title ? title : "";
  s.squarePixels = options.squarePixels;
  s.fullscreen = options.fullscreen;
  s.captured = options.captureMouse;
}

sys::Result<std::unique_ptr<Window>> Window::open(const Options& options, const char* title) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // A click that brings the window to the front is also the program's click.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // Leave the desktop's compositor alone; the window presents few frames.
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  const Present present = choosePresent();
  // The surface is the X server's shared memory, not a GL texture.
  if (present == Present::surface) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return sys::fail(SDL_GetError());
  // Without a display SDL falls back to drivers that show nothing; a window nobody
  // sees would leave the program running unseen.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (driver == "offscreen" || driver == "dummy") {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return sys::fail("no display to show it on (SDL's " + driver + " video driver)");
  }

  std::unique_ptr<Window> opened(new Window(options, title));
  State& s = *opened->state_;
  const Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  s.window =
      SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480, flags);
  if (s.window && present == Present::renderer) s.renderer = SDL_CreateRenderer(s.window, -1, 0);
  if (s.window && !s.renderer) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!SDL_GetWindowSurface(s.window)) {
      SDL_DestroyWindow(s.window);
      s.window = nullptr;
    }
  }
  // The reason is read before the window is let go (which quits the subsystem).
  if (!s.window) return sys::fail(SDL_GetError());
  if (s.fullscreen) s.setFullscreen(true);
  s.updateTitle(false);
  return opened;
}

Window::~Window() {
  state_.reset();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::poll(pc::Machine& machine, bool userInput) {
  State& s = *state_;
  if (s.userInput != userInput) {
    s.userInput = userInput;
    if (!userInput) s.hostButtons = 0;
  }
  bool sawEvent = false;
  // A button change the program has not read yet keeps every later event waiting,
  // so that a quick click is not over before the program looks.
  const bool holding = s.pace.holding(machine.mouse());
  bool more = !holding;
  SDL_Event e;
  Uint64 now = SDL_GetTicks64();
  // Idle: nothing came in at the last poll. Sleep until an event or the next look; an
  // event ends the sleep at once. After a close the program is to end at once: no rest
  // holds up its last polls.
  if (!holding && s.idle && !s.closeRequested && now < s.nextCheckMs) {
    if (SDL_WaitEventTimeout(&e, static_cast<int>(s.nextCheckMs - now))) {
      sawEvent = true;
      more = s.handle(machine, e) == State::After::next;
    } else {
      more = false;  // the wait has pumped the events already
    }
    now = SDL_GetTicks64();
  }
  while (more && SDL_PollEvent(&e)) {
    sawEvent = true;
    if (s.handle(machine, e) == State::After::stop) break;
  }
  s.updatePointerMode(machine);

  // Input ends a rest: its effect is shown at the normal pace.
  if (sawEvent) s.nextCheckMs = std::min(s.nextCheckMs, s.lastCheckMs + frameIntervalMs);
  if (now >= s.nextCheckMs) {
    s.changedAtLastCheck = s.presentIfChanged(machine);
    if (sawEvent || s.changedAtLastCheck) s.lastActivityMs = now;
    s.lastCheckMs = now;
    s.nextCheckMs = now + (now - s.lastActivityMs >= restAfterMs ? restIntervalMs : frameIntervalMs);
  } else if (sawEvent) {
    s.lastActivityMs = now;
  }
  if (s.redraw && s.everShown) s.presentAll();
  // Events decide the rest, not the screen: a moving cursor changes the screen at every
  // look, and the next event ends the rest at once anyway.
  s.idle = !holding && !sawEvent;
}

void Window::bell() { state_->bellSound.ring(); }

void Window::setFileOpener(FileOpener opener) {
  state_->opener = std::move(opener);
  state_->updateTitle(false);
}

bool Window::closeRequested() const { return state_->closeRequested; }

void Window::requestClose(pc::Machine& machine) { state_->requestClose(machine); }

void Window::showNotice(const std::string& text, int seconds) {
  State& s = *state_;
  s.notice = text;
  s.noticeUntilMs = SDL_GetTicks64() + static_cast<Uint64>(seconds) * 1000u;
  s.updateTitle(false);
}

void Window::holdLastFrame(pc::Machine& machine) {
  State& s = *state_;
  if (s.closeRequested) return;
  const pc::Frame& last = machine.video().lastGraphicsFrame();
  if (last.width <= 0 || last.height <= 0) return;
  if (s.relative) {
    SDL_SetRelativeMouseMode(SDL_FALSE);
    s.relative = false;
  }
  SDL_ShowCursor(SDL_ENABLE);
  s.hostCursorShown = true;
  SDL_SetWindowTitle(s.window, (s.title + endedHint).c_str());
  const bool resized = !s.everShown || last.width != s.shown.width || last.height != s.shown.height ||
                       last.pixelAspect != s.shown.pixelAspect;
  s.shown = last;
  s.shownCursor = {};
  if (resized) s.sizeWindowFor(s.shown);
  s.upload(s.shown, s.shownCursor, s.shownCursor, true);
  if (!s.everShown) {
    if (!s.fullscreen) SDL_SetWindowPosition(s.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    SDL_ShowWindow(s.window);
    s.everShown = true;
  }
  s.redraw = true;
  SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
  for (;;) {
    if (s.redraw) s.presentAll();
    SDL_Event e;
    if (!SDL_WaitEvent(&e)) return;
    if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
      s.closeRequested = true;
      return;
    }
    if (e.type == SDL_WINDOWEVENT) {
      s.redraw = true;
    } else if (e.type == SDL_KEYDOWN) {
      if (e.key.repeat) continue;
      if (e.key.keysym.sym == SDLK_F11)
        s.toggleFullscreen();
      else if (e.key.keysym.sym == SDLK_F12)
        s.toggleSquarePixels();
      else
        return;
    }
  }
}

std::string Window::title() const { return SDL_GetWindowTitle(state_->window); }

Window::Capture Window::capture() {
  State& s = *state_;
  Capture c;
  s.outputSize(c.width, c.height);
  if (c.width <= 0 || c.height <= 0) return {};
  c.pixels.resize(static_cast<size_t>(c.width) * c.height);
  if (!s.renderer) {
    s.drawSurface(nullptr);
    SDL_Surface* out = SDL_GetWindowSurface(s.window);
    if (!out || SDL_ConvertPixels(c.width, c.height, out->format->format, out->pixels, out->pitch,
                                  SDL_PIXELFORMAT_ARGB8888, c.pixels.data(),
                                  c.width * static_cast<int>(sizeof(uint32_t))) != 0)
      return {};
    return c;
  }
  s.draw();
  if (SDL_RenderReadPixels(s.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, c.pixels.data(),
                           c.width * static_cast<int>(sizeof(uint32_t))) != 0)
    return {};
  SDL_RenderPresent(s.renderer);
  return c;
}

}  // namespace host
