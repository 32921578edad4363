#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace pc {
class Machine;
}

namespace banner {

// The constants of one display kind.
struct BannerVariant {
  uint16_t segment;        // frame buffer
  int rowsPerBank;         // 2 (CGA) or 4 (Hercules) interleaved banks of 8192 bytes
  int bytesPerRow;         // 80 or 90
  int screenRows;          // 200 or 348
  int logoLeftByte;        // logo left edge, byte column
  int logoBytesPerRow;     // W: bytes written for every logo row
  int flyInStartRow;
  int flyInStep;
  int textByteBase;        // byte column the text x counts from
  int textX;
  int titleY, versionY, noticeY;
  std::string_view notice;
};

extern const BannerVariant colourVariant;      // any BIOS mode but 7: mode 6, 640 x 200
extern const BannerVariant monochromeVariant;  // BIOS mode 7: Hercules graphics, 720 x 348

extern const std::string_view titleText;
extern const std::string_view versionText;

// The banner program's entry; ends through DOS function 4Ch (pc::ProgramExit).
void bannerMain(pc::Machine& machine);

// The whole program but the exit: choose the variant, set up the display, fly in the
// logo, draw the three lines.
void showBanner(pc::Machine& machine);

const BannerVariant& chooseVariant(pc::Machine& machine);
void setHerculesGraphics(pc::Machine& machine);
// Byte offset of the start of screen row y in the variant's frame buffer.
uint16_t rowAddress(const BannerVariant& v, int y);
// Draws a logo table (the shipped one by default) with the variant's constants.
// A table that ends inside a record is read up to that record only.
// onRowDrawn, when given, is called after each logo row reaches its place.
void flyInLogo(pc::Machine& machine, const BannerVariant& v, std::span<const uint8_t> table,
               const std::function<void(int row)>& onRowDrawn = {});
void flyInLogo(pc::Machine& machine, const BannerVariant& v);
void drawBannerText(pc::Machine& machine, const BannerVariant& v, int x, int y, std::string_view text);
void putGlyphRow(pc::Machine& machine, const BannerVariant& v, int x, int y, uint8_t bits);

}  // namespace banner
