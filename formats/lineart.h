#pragma once
#include <cstdint>
#include <optional>
#include <span>

#include "formats/picture.h"

namespace formats {

// Otsu's threshold: the grey that best splits the histogram into two classes; a grey
// below it is ink. Greys of one value give 128.
int otsuThreshold(std::span<const uint8_t> greys);

// How grey becomes line art: each pixel against the threshold, or error diffusion
// (Floyd-Steinberg) around it, which keeps the tones of a photograph.
enum class Halftone : uint8_t { threshold, dither };

// Makes a grey picture line art: a grey below the threshold is ink; no threshold:
// Otsu's. Line art is left as it is.
void makeLineArt(Picture& p, std::optional<int> threshold, Halftone halftone);

}  // namespace formats
