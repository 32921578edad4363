#include "host/window/bell_sound.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace host {
namespace {

constexpr int sampleRate = 22050;
// The BIOS bell: timer 2 at divisor 1331 (896 Hz) for about a quarter of a second.
constexpr double bellHz = 1193182.0 / 1331.0;
constexpr int bellMs = 250;
constexpr int16_t bellAmplitude = 6000;

// The sound systems to try, unless the user named one in SDL_AUDIODRIVER. Without
// sound cards ALSA and OSS only print their failure on the console, so they are left
// out then; SDL's silent stand-ins (dummy, disk) are never taken on their own accord.
std::string soundDrivers() {
  const bool cards = std::filesystem::exists("/dev/snd");
  std::string list;
  for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
    const std::string name = SDL_GetAudioDriver(i);
    if (name == "dummy" || name == "disk") continue;
    if ((name == "alsa" && !cards) || (name == "dsp" && !std::filesystem::exists("/dev/dsp"))) continue;
    list += (list.empty() ? "" : ",") + name;
  }
  return list;
}

}  // namespace

std::vector<int16_t> squareWave(int samples, int rate, double frequencyHz, int16_t amplitude) {
  std::vector<int16_t> out(static_cast<size_t>(std::max(0, samples)));
  if (rate <= 0 || frequencyHz <= 0) return out;
  for (size_t i = 0; i < out.size(); ++i) {
    const double phase = std::fmod(static_cast<double>(i) * frequencyHz / rate, 1.0);
    out[i] = phase < 0.5 ? amplitude : static_cast<int16_t>(-amplitude);
  }
  return out;
}

BellSound::BellSound() = default;

void BellSound::open() {
  tried_ = true;
  if (!std::getenv("SDL_AUDIODRIVER")) {
    const std::string drivers = soundDrivers();
    if (drivers.empty()) return;
    SDL_SetHint(SDL_HINT_AUDIODRIVER, drivers.c_str());
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  ownsSubsystem_ = true;
  SDL_AudioSpec want{};
  want.freq = sampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 1024;
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) return;
  tone_ = squareWave(sampleRate * bellMs / 1000, sampleRate, bellHz, bellAmplitude);
  SDL_PauseAudioDevice(device_, 0);
}

BellSound::~BellSound() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void BellSound::ring() {
  // The device is opened at the first bell, so a program that never rings never
  // touches the sound system.
  if (!tried_) open();
  if (device_ == 0) return;
  // Bells that come faster than they sound merge into one, as on the speaker.
  const Uint32 bytes = static_cast<Uint32>(tone_.size() * sizeof(int16_t));
  if (SDL_GetQueuedAudioSize(device_) >= bytes / 2) return;
  SDL_QueueAudio(device_, tone_.data(), bytes);
}

}  // namespace host
