/*
 * Reports the page's place, size and state to the host, each call loading a fresh register set for
 * one multiplex interrupt. All three announcements return at once while no work block is
 * allocated, so announcePage only has something to describe after the allocation.
 */
#include "display/host_page.h"

#include "display/display.h"
#include "display/page.h"
#include "display/viewport.h"
#include "pc/host_integration.h"

namespace tess {
namespace {

constexpr uint16_t pageDpi = 300;

void call(Display& ed, uint8_t function, pc::Registers& r) {
  r.setAh(pc::integration::multiplexId);
  r.setAl(function);
  ed.pc.interrupt(pc::integration::interruptVector, r);
}

}  // namespace

void announcePage(Display& ed) {
  if (ed.display.work.segment == 0) return;
  pc::Registers r;
  r.es = ed.display.work.segment;
  r.bx = 0x1000;  // a bank is 64 KB
  r.cx = static_cast<uint16_t>(page::width);
  r.dx = static_cast<uint16_t>(page::height);
  r.si = page::bytesPerRow;
  r.di = static_cast<uint16_t>(page::rowsPerBank);
  r.bp = pageDpi;
  call(ed, pc::integration::describePage, r);
}

void announcePageMatchesFile(Display& ed) {
  if (ed.display.work.segment == 0) return;
  pc::Registers r;
  call(ed, pc::integration::pageMatchesFile, r);
}

void announceRest(Display& ed) {
  const Viewport& v = ed.display.viewport;
  // A negative origin is refused here because the casts to 16 bits below would turn -1 into 65535.
  if (ed.display.work.segment == 0 || v.originX < 0 || v.originY < 0) return;
  // The part storeViewport would copy, clipped as it clips.
  const DrawingWindow w = drawingWindow(ed);
  int widthBytes = w.widthBytes;
  int height = w.height;
  const int firstByte = v.originX / 8;
  // The window may reach past the page's right edge: at originX 1200 the first byte is 150, which
  // leaves at most 158 - 150 = 8 bytes.
  if (firstByte + widthBytes > page::bytesPerRow) widthBytes = page::bytesPerRow - firstByte;
  if (v.originY + height > page::height) height = page::height - v.originY;
  if (widthBytes <= 0 || height <= 0) return;
  pc::Registers r;
  // BX and CX take the window's corner, DX and SI the clipped size, DI and BP the matching byte
  // column and row of the page.
  r.bx = static_cast<uint16_t>(w.x);
  r.cx = static_cast<uint16_t>(w.y);
  r.dx = static_cast<uint16_t>(widthBytes);
  r.si = static_cast<uint16_t>(height);
  r.di = static_cast<uint16_t>(firstByte);
  r.bp = static_cast<uint16_t>(v.originY);
  call(ed, pc::integration::atRest, r);
}

}  // namespace tess
