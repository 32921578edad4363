// Turning each adapter's screen into the window's ARGB pixels, beside SDL's own
// blit of the same picture from an 8-bit surface with a two-colour palette. The
// counter sdlOverOurs is SDL's time over ours for the same frames (above 1: ours is
// faster).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

#include "host/front/frame_convert.h"
#include "pc/frame.h"

namespace {

struct ScreenSize {
  int width, height;
};
constexpr ScreenSize sizes[] = {{640, 200}, {640, 350}, {640, 480}, {720, 348}};  // CGA, EGA, VGA, Hercules

pc::Frame noiseFrame(ScreenSize s) {
  pc::Frame f;
  f.width = s.width;
  f.height = s.height;
  f.pixels.resize(static_cast<size_t>(s.width) * s.height);
  std::mt19937 random(11);
  for (auto& p : f.pixels) p = static_cast<uint8_t>(random() & 1);
  return f;
}

struct SdlBlit {
  explicit SdlBlit(const pc::Frame& f) {
    src = SDL_CreateRGBSurfaceWithFormat(0, f.width, f.height, 8, SDL_PIXELFORMAT_INDEX8);
    dst = SDL_CreateRGBSurfaceWithFormat(0, f.width, f.height, 32, SDL_PIXELFORMAT_ARGB8888);
    const SDL_Color colours[2] = {{0, 0, 0, 255}, {255, 255, 255, 255}};
    SDL_SetPaletteColors(src->format->palette, colours, 0, 2);
    for (int y = 0; y < f.height; ++y)
      SDL_memcpy(static_cast<uint8_t*>(src->pixels) + y * src->pitch, f.pixels.data() + y * f.width,
                 static_cast<size_t>(f.width));
  }
  ~SdlBlit() {
    SDL_FreeSurface(src);
    SDL_FreeSurface(dst);
  }
  void run() { SDL_BlitSurface(src, nullptr, dst, nullptr); }

  SDL_Surface* src;
  SDL_Surface* dst;
};

void convertScreen(benchmark::State& state) {
  const pc::Frame frame = noiseFrame(sizes[state.range(0)]);
  std::vector<uint32_t> out(frame.pixels.size());
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  for (auto _ : state) {
    host::convertFrame(frame, out.data(), frame.width);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  const double ours = std::chrono::duration<double>(Clock::now() - start).count();

  SdlBlit peer(frame);
  const auto peerStart = Clock::now();
  for (int64_t i = 0; i < state.iterations(); ++i) {
    peer.run();
    benchmark::DoNotOptimize(peer.dst->pixels);
    benchmark::ClobberMemory();
  }
  const double sdl = std::chrono::duration<double>(Clock::now() - peerStart).count();
  state.counters["sdlOverOurs"] = ours > 0 ? sdl / ours : 0;
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(frame.pixels.size()));
}
BENCHMARK(convertScreen)->ArgName("screen")->DenseRange(0, 3);

// The cursor drawn over a converted VGA screen, as on every present with it shown.
void drawCursor(benchmark::State& state) {
  const pc::Frame frame = noiseFrame({640, 480});
  std::vector<uint32_t> out(frame.pixels.size());
  host::convertFrame(frame, out.data(), frame.width);
  pc::CursorImage cursor{};
  for (int i = 0; i < 16; ++i) {
    cursor.screenMask[i] = static_cast<uint16_t>(0xFFFF >> i);
    cursor.cursorMask[i] = static_cast<uint16_t>(0x7FFF >> i);
  }
  for (auto _ : state) {
    host::drawCursor(cursor, 320, 240, out.data(), 640, 480, 640);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(drawCursor);

}  // namespace
