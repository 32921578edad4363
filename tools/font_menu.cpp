#include "tools/font_menu.h"

#include <array>

#include "files/selector.h"
#include "pc/dos_stream.h"
#include "ui/editor.h"
#include "ui/fonts.h"
#include "ui/menus.h"
#include "ui/messages.h"
#include "ui/status_line.h"

namespace tess {
namespace {

// The twelve bits are distinct and together fill fontBitsMask, so one set bit finds one row.
constexpr std::array<TextFont, 12> TextFonts = {{
    {0x001, 1, "zol5x7.fnt"},
    {0x002, 2, "zol5x8.fnt"},
    {0x004, font6x8, nullptr},
    {0x008, font8x8, nullptr},
    {0x010, 5, "zolpeig.fnt"},
    {0x020, 6, "zolmicr.fnt"},
    {0x040, 7, "zol8x14.fnt"},
    {0x080, font8x11, nullptr},
    {0x100, 9, "zol9x14.fnt"},
    {0x200, 10, "zol8x16.fnt"},
    {0x400, fontTitle, "zol16x16.fnt"},
    {0x800, 12, "zol16x32.fnt"},
}};

void loadFromFile(Editor& ed, const TextFont& font) {
  ToolsState& t = ed.tools;
  auto stream = pc::DosStream::open(ed.pc, font.fileName, "rb");
  if (!stream) {
    reportError(ed, cannotOpenFontMessage);
    return;
  }
  const uint8_t previous = t.currentFont;
  t.currentFont = static_cast<uint8_t>(font.number);
  if (loadFontFile(ed, font.number, *stream) != 0) {
    // A cell the store cannot draw: the store kept the previous font, and so do we.
    t.currentFont = previous;
    reportError(ed, cannotOpenFontMessage);
  }
}

}  // namespace

std::span<const TextFont> textFonts() { return TextFonts; }

void changeTextFont(Editor& ed, uint16_t fontBits) {
  const uint8_t drive = ed.app.startDrive;
  // The readiness test reads into the UndoBuffer, which the Font list borrowed already.
  if (drive <= 1 && isFloppyReady(ed, drive) != 0) showStatusMessage(ed, floppyNotReadyMessage);
  if (setDefaultDrive(ed, drive) != 0) reportError(ed, cannotSetDriveMessage);
  for (const TextFont& font : TextFonts) {
    // The whole value is compared, so 0 or a mix such as 0x003 matches no row.
    if (font.bit != fontBits) continue;
    if (font.fileName)
      loadFromFile(ed, font);
    else
      ed.tools.currentFont = static_cast<uint8_t>(font.number);
    return;
  }
}

void runFontMenu(Editor& ed) {
  ToolsState& t = ed.tools;
  auto selection = static_cast<uint16_t>(t.fontSelection & fontMenuPresetMask);
  runPullDown(ed, menuFont, selection, undoScratch(ed, menuSaveOffset));
  if ((selection & fontBitsMask) != (t.fontSelection & fontBitsMask))
    changeTextFont(ed, static_cast<uint16_t>(selection & fontBitsMask));
  t.underlineOn = (selection & underlineBit) != 0;
  t.autoInvertOn = (selection & autoInvertBit) != 0;
  t.fontSelection = selection;
  t.textLineCount = 0;
}

}  // namespace tess
