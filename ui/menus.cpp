#include "ui/menus.h"

#include <cstdio>
#include <cstring>

#include "display/input.h"
#include "display/viewport.h"
#include "pc/memory.h"
#include "ui/editor.h"
#include "ui/fonts.h"
#include "ui/poll_input.h"
#include "ui/status_line.h"

namespace tess {
namespace {

constexpr int16_t maxItems = 16;  // one bit of the selection word each
constexpr int16_t markColumn = 10;
constexpr int16_t lineHeight = 10;
constexpr uint8_t dosInterrupt = 0x21;
constexpr uint8_t dosCurrentDrive = 0x19;

uint16_t bit(int16_t i) { return static_cast<uint16_t>(1u << i); }

// Commands share the code "1", so they too form one group in which choosing one clears another.
bool sameGroup(const MenuItem& a, const MenuItem& b) { return std::strcmp(a.group, b.group) == 0; }
bool isCommand(const MenuItem& item) { return std::strcmp(item.group, "1") == 0; }

// DOS function 19h returns the current drive in AL, counted from 0 for A, so 2 gives 'C'.
char currentDriveLetter(Editor& ed) {
  pc::Registers r;
  r.setAh(dosCurrentDrive);
  ed.pc.interrupt(dosInterrupt, r);
  return static_cast<char>('A' + r.al());
}

int16_t itemRow(const OpenList& l, int16_t i) { return menuItemRow(l.y, i); }

// The item whose line holds screen row y, or -1.
int16_t itemAt(const OpenList& l, int16_t y) {
  // Tested before the division, which truncates toward zero: a row just above the first item would
  // otherwise give 0 and count as item 0.
  if (y < itemRow(l, 0)) return -1;
  const auto i = static_cast<int16_t>((y - itemRow(l, 0)) / lineHeight);
  return i < static_cast<int16_t>(l.items.size()) ? i : int16_t{-1};
}

// Redrawing the frame changes nothing, while the inside is inverted, so the same call sets or
// clears a mark.
void flipMark(Editor& ed, const OpenList& l, int16_t i) {
  drawItemMark(ed, static_cast<int16_t>(l.x + markColumn), itemRow(l, i), 1);
}

// Covers ten rows, as many as lineHeight, so neighbouring lines never overlap: item 0 takes y + 1
// to y + 10 and item 1 starts at y + 11. A second call restores the line, including a separator on
// its last row.
void invertItemLine(Editor& ed, const OpenList& l, int16_t i) {
  const int16_t row = itemRow(l, i);
  for (auto y = static_cast<int16_t>(row - 1); y <= row + 8; ++y)
    xorHLine(ed, static_cast<int16_t>(l.x + menuLabelColumn), y, static_cast<int16_t>(l.x + l.w - 10), 0xFF);
}

void drawLabel(Editor& ed, const OpenList& l, int16_t i) {
  const char* label = l.items[static_cast<size_t>(i)].label;
  char withDrive[40];
  if (l.menu == menuSaveNames && i == 0) {
    std::snprintf(withDrive, sizeof withDrive, "%c:%s", currentDriveLetter(ed), label);
    label = withDrive;
  }
  drawText(ed, static_cast<int16_t>(l.x + menuLabelColumn), itemRow(l, i), label, font6x8, TextMode::opaque,
           Ink::white);
}

// The framed black list with rounded corners, its marks, separators and labels.
void drawPullDown(Editor& ed, OpenList& l) {
  hideMouse(ed);
  // The frame reaches column x + w and row y + h, one past w by h. The restoreRegion call in
  // runPullDown has to use the same size.
  saveRegion(ed, l.x, l.y, static_cast<int16_t>(l.w + 8), static_cast<int16_t>(l.h + 1), l.save);
  const int16_t x = l.x, y = l.y, w = l.w, h = l.h;
  for (auto row = static_cast<int16_t>(y + 1); row <= y + h - 1; ++row)
    hLine(ed, static_cast<int16_t>(x + 1), row, static_cast<int16_t>(x + w - 1), 0x00);
  hLine(ed, static_cast<int16_t>(x + 3), y, static_cast<int16_t>(x + w - 3), 0xFF);
  hLine(ed, static_cast<int16_t>(x + 3), static_cast<int16_t>(y + h), static_cast<int16_t>(x + w - 3), 0xFF);
  // Single pixels one step in from the corners join the shortened edges to the sides and make the
  // list look rounded.
  blitOr(ed, static_cast<int16_t>(x + 1), static_cast<int16_t>(y + 1), 1, 0x80);
  blitOr(ed, static_cast<int16_t>(x + w - 1), static_cast<int16_t>(y + 1), 1, 0x80);
  blitOr(ed, static_cast<int16_t>(x + w - 1), static_cast<int16_t>(y + h - 1), 1, 0x80);
  blitOr(ed, static_cast<int16_t>(x + 1), static_cast<int16_t>(y + h - 1), 1, 0x80);
  for (auto row = static_cast<int16_t>(y + 2); row <= y + h - 2; ++row) {
    blitOr(ed, x, row, 1, 0x80);
    blitOr(ed, static_cast<int16_t>(x + w), row, 1, 0x80);
  }
  for (int16_t i = 0; i < static_cast<int16_t>(l.items.size()); ++i) {
    const int16_t row = itemRow(l, i);
    drawItemMark(ed, static_cast<int16_t>(x + markColumn), row, (l.working & bit(i)) != 0 ? 1 : 0);
    // A separator goes wherever the group code changes between neighbours, so items of one group
    // must stand together in the table.
    if (i > 0 && !sameGroup(l.items[static_cast<size_t>(i)], l.items[static_cast<size_t>(i - 1)]))
      hLine(ed, static_cast<int16_t>(x + 1), static_cast<int16_t>(row - 2), static_cast<int16_t>(x + w - 1),
            0xFF);
    drawLabel(ed, l, i);
  }
}

// The cursor inside the list, at its current column on the first item's row.
void confineToList(Editor& ed, const OpenList& l, int16_t px, int16_t py, CursorShow show) {
  confineMouse(ed, static_cast<int16_t>(l.x + 1), static_cast<int16_t>(l.w - 2),
               static_cast<int16_t>(l.y + 2), static_cast<int16_t>(l.h - 4), px, py, show);
}

// A left click on item i: a choice in an option group moves the group's mark, a
// click on the chosen item clears it; a command ends the list.
void clickItem(Editor& ed, OpenList& l, int16_t i, uint16_t& selection) {
  const MenuItem& item = l.items[static_cast<size_t>(i)];
  // Only a newly chosen item clears the others. In the Print list, with bit 2 set (0x0004), a
  // click on item 3 clears bit 2 and flips its mark, then sets bit 3, giving 0x0008.
  if ((l.working & bit(i)) == 0) {
    for (int16_t k = 0; k < static_cast<int16_t>(l.items.size()); ++k) {
      if (k == i || (l.working & bit(k)) == 0 || !sameGroup(l.items[static_cast<size_t>(k)], item)) continue;
      l.working = static_cast<uint16_t>(l.working & ~bit(k));
      flipMark(ed, l, k);
    }
  }
  l.working = static_cast<uint16_t>(l.working ^ bit(i));
  flipMark(ed, l, i);
  // A command whose bit was already set when the list opened is only cleared by the click and does
  // not end the list. The word written back also carries the option bits.
  if (isCommand(item) && (l.working & bit(i)) != 0) {
    l.ends = true;
    l.result = menuChosen;
    selection = l.working;
  }
}

// The steps that follow every left click on an item, in their order.
void runHooks(Editor& ed, OpenList& l, int16_t i, uint16_t before, ListHook hook) {
  ed.app.menus.offeredNameTaken = true;
  if (hook) hook(ed, l, i, before);
}

}  // namespace

FarPointer undoScratch(const Editor& ed, uint16_t offset) { return {ed.display.work.undoBuffer, offset}; }

void drawItemMark(Editor& ed, int16_t x, int16_t y, int16_t flip) {
  hLine(ed, x, y, static_cast<int16_t>(x + 11), 0xFF);
  hLine(ed, x, static_cast<int16_t>(y + 6), static_cast<int16_t>(x + 11), 0xFF);
  for (auto row = static_cast<int16_t>(y + 1); row <= y + 5; ++row) {
    blitOr(ed, x, row, 1, 0x80);
    blitOr(ed, static_cast<int16_t>(x + 11), row, 1, 0x80);
    if (flip == 1) xorHLine(ed, static_cast<int16_t>(x + 1), row, static_cast<int16_t>(x + 10), 0xFF);
  }
}

int16_t runPullDown(Editor& ed, int16_t x, int16_t y, int16_t menu, uint16_t& selection,
                    std::span<const MenuItem> items, FarPointer saveBuffer, ListHook hook) {
  const MenuList fixed = menuList(menu);
  if (items.size() > static_cast<size_t>(maxItems)) items = items.first(static_cast<size_t>(maxItems));
  ++ed.app.menus.listsOpened;
  ed.app.undoArmed = true;
  const bool storesView = (menu >= menuFile && menu <= menuTools) || menu == menuCut || menu == menuCondense;
  if (storesView) storeViewport(ed);

  OpenList l;
  l.menu = menu;
  l.x = x;
  l.y = y;
  l.items = items;
  l.w = menuPixelWidth(fixed.widthChars);
  l.h = menuPixelHeight(static_cast<int16_t>(items.size()));
  l.working = selection;
  l.save = saveBuffer;
  drawPullDown(ed, l);
  confineToList(ed, l, ed.display.mouse.x, static_cast<int16_t>(y + 2), CursorShow::show);

  MouseState& m = ed.display.mouse;
  while (!l.ends) {
    pollInput(ed);
    if (m.right == Button::released) {
      l.result = menuDismissed;
      break;
    }
    const int16_t i = itemAt(l, m.y);
    if (i >= 0 && i != l.highlighted) {
      invertItemLine(ed, l, i);
      if (l.highlighted >= 0) invertItemLine(ed, l, l.highlighted);
      l.highlighted = i;
    }
    if (m.left != Button::released || i < 0) continue;
    const uint16_t before = l.working;
    const int16_t clickX = m.x, clickY = m.y;
    clickItem(ed, l, i, selection);
    const uint32_t opened = ed.app.menus.listsOpened;
    runHooks(ed, l, i, before, hook);
    // A nested list had the mouse to itself: give this list its limits back.
    if (ed.app.menus.listsOpened != opened) confineToList(ed, l, clickX, clickY, CursorShow::keep);
  }
  restoreRegion(ed, l.x, l.y, static_cast<int16_t>(l.w + 8), static_cast<int16_t>(l.h + 1), l.save);
  return l.result;
}

int16_t runPullDown(Editor& ed, int16_t menu, uint16_t& selection, FarPointer saveBuffer, ListHook hook) {
  const MenuList list = menuList(menu);
  return runPullDown(ed, static_cast<int16_t>(ed.display.layout.iconBarLeft + list.placeX), list.placeY, menu,
                     selection, list.items, saveBuffer, hook);
}

}  // namespace tess
