#pragma once
#include <array>
#include <cstdint>

namespace tess {

// The pictures of icons 0 to 10 (32 x 28, 4 bytes a row) and the logo (104 x 35, 13
// bytes a row): 1-bit rows, the leftmost pixel in bit 7, a set bit white.
constexpr int16_t iconPictureCount = 11;
constexpr int16_t iconWidth = 32;
constexpr int16_t iconHeight = 28;
constexpr uint16_t iconBytes = iconWidth / 8 * iconHeight;  // 112
constexpr int16_t logoWidth = 104;
constexpr int16_t logoHeight = 35;
constexpr uint16_t logoBytes = logoWidth / 8 * logoHeight;  // 455

extern const std::array<std::array<uint8_t, iconBytes>, iconPictureCount> IconPictures;
extern const std::array<uint8_t, logoBytes> LogoPicture;

}  // namespace tess
