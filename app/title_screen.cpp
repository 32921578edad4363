#include "app/title_screen.h"

#include "display/input.h"
#include "display/viewport.h"
#include "pc/dos_stream.h"
#include "ui/editor.h"
#include "ui/fonts.h"
#include "ui/status_line.h"

namespace tess {

void showTitleScreen(Editor& ed) {
  hideMouse(ed);
  const ScreenLayout& l = ed.display.layout;
  const int16_t width = static_cast<int16_t>(l.drawRight - l.drawLeft);
  auto centred = [&](int16_t pixels) { return static_cast<int16_t>(l.drawLeft + (width - pixels) / 2); };
  auto y = static_cast<int16_t>(l.drawTop + (l.drawBottom - l.drawTop - 63) / 2);

  ed.tools.currentFont = fontTitle;
  auto stream = pc::DosStream::open(ed.pc, "zol16x16.fnt", "rb");
  // A font file that cannot be drawn is refused by the loader and reported as one
  // that cannot be opened.
  if (!stream || loadFontFile(ed, fontTitle, *stream) != 0) {
    reportError(ed, cannotOpenFontMessage);
    return;
  }
  drawText(ed, centred(175), y, titleText, fontTitle, TextMode::exclusiveOr, Ink::white);
  y = static_cast<int16_t>(y + 24);
  drawText(ed, centred(95), y, titleVersion, font8x8, TextMode::exclusiveOr, Ink::white);
  y = static_cast<int16_t>(y + 24);
  drawText(ed, centred(439), y, titleNotice, font8x11, TextMode::exclusiveOr, Ink::white);

  setMousePosition(ed, static_cast<int16_t>((width + 1) / 2), static_cast<int16_t>(y + 10));
  showMouse(ed);
  // The first read drops earlier movement; the title stays until the mouse moves.
  readMouseMotion(ed);
  for (;;) {
    const MouseMotion m = readMouseMotion(ed);
    if (m.dx != 0 || m.dy != 0) break;
  }
  showViewport(ed);
}

}  // namespace tess
