#include "app/main_screen.h"

#include "display/input.h"
#include "display/near_data.h"
#include "display/raster.h"
#include "tools/pattern_icon.h"
#include "ui/editor.h"
#include "ui/icon_bar.h"
#include "ui/icons.h"
#include "ui/ink.h"
#include "ui/scroll_indicators.h"

namespace tess {
namespace {

constexpr int16_t stripPattern = 16;

void frame(Editor& ed, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  drawBox(ed, boxFrameOnly, x1, y1, x2, y2, 0, interfaceInk(ed));
}

// The pictures go to the program's data segment, where drawBox reads bitmaps.
void placePictures(Editor& ed) {
  auto& mem = ed.pc.memory();
  for (size_t i = 0; i < IconPictures.size(); ++i)
    mem.writeBlock(
        pc::Memory::linear(nearData::segment, static_cast<uint16_t>(nearData::iconPictures + iconBytes * i)),
        IconPictures[i].data(), iconBytes);
  mem.writeBlock(pc::Memory::linear(nearData::segment, nearData::logoPicture), LogoPicture.data(), logoBytes);
}

void drawIcons(Editor& ed) {
  // The offsets must match those used in placePictures: picture i starts iconBytes * i past the
  // first one.
  for (int16_t i = 0; i < iconPictureCount; ++i) {
    const int16_t x = iconLeft(ed, i);
    const FarPointer picture{nearData::segment,
                             static_cast<uint16_t>(nearData::iconPictures + iconBytes * i)};
    drawBox(ed, boxBitmapFramed, static_cast<int16_t>(x + 3), 3, static_cast<int16_t>(x + 34), 30, 0, interfaceInk(ed),
            picture);
  }
}

// Icon 11: the width sample, a rule, and the frame of the colour swatch.
void drawWidthColourIcon(Editor& ed) {
  const int16_t x = iconLeft(ed, iconWidthColour);
  drawWidthSample(ed, ed.tools.lineWidth);
  hLine(ed, static_cast<int16_t>(x + 4), 17, static_cast<int16_t>(x + 33), 0xFF);
  hLine(ed, static_cast<int16_t>(x + 6), 19, static_cast<int16_t>(x + 31), 0xFF);
  hLine(ed, static_cast<int16_t>(x + 6), 28, static_cast<int16_t>(x + 31), 0xFF);
  drawColourSwatch(ed, drawInk(ed));
  for (int16_t y = 20; y <= 27; ++y) {
    blitXor(ed, static_cast<int16_t>(x + 6), y, 1, 0x80);
    blitXor(ed, static_cast<int16_t>(x + 31), y, 1, 0x80);
  }
}

}  // namespace

void drawMainScreen(Editor& ed) {
  const ScreenLayout& l = ed.display.layout;
  hideMouse(ed);
  placePictures(ed);
  frame(ed, l.iconBarLeft, iconBarTop, static_cast<int16_t>(l.iconBarLeft + iconBarWidth), iconBarBottom);
  drawIcons(ed);
  drawWidthColourIcon(ed);
  drawPatternSample(ed);
  // drawIcons frames only the icons that have a picture; the width and pattern icons get their
  // frames here, after their samples.
  for (int16_t i = iconWidthColour; i <= iconPattern; ++i) {
    const int16_t x = iconLeft(ed, i);
    frame(ed, static_cast<int16_t>(x + 3), 3, static_cast<int16_t>(x + 34), 30);
  }
  frame(ed, l.readoutLeft, 0, static_cast<int16_t>(l.readoutLeft + readoutWidth), iconBarBottom);
  drawBox(ed, boxBitmap, 0, 0, static_cast<int16_t>(logoWidth - 1), static_cast<int16_t>(logoHeight - 1), 0, interfaceInk(ed),
          FarPointer{nearData::segment, nearData::logoPicture});
  // A freshly drawn bar has no highlight, and -1 records that before highlightIcon marks the tools
  // icon.
  ed.app.highlightedIcon = -1;
  highlightIcon(ed, iconTools);
  drawScrollIndicators(ed);
  // The strips come first so that the frames are drawn over their edges. The inner frame's corner
  // at (7, 39) leaves (8, 40) as the first drawing pixel, matching drawLeft and drawTop in
  // fixScreenLayout.
  drawBox(ed, boxPattern, 0, 36, 7, l.maxY, stripPattern, interfaceInk(ed));
  drawBox(ed, boxPattern, 0, 36, l.maxX, 39, stripPattern, interfaceInk(ed));
  frame(ed, 0, 36, l.maxX, l.maxY);
  frame(ed, 7, 39, static_cast<int16_t>(l.maxX - 7), static_cast<int16_t>(l.maxY - 4));
  showMouse(ed);
}

}  // namespace tess
