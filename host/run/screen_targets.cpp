#include "host/run/screen_targets.h"

#include <cctype>

#include "pc/frame.h"

namespace host {

namespace {

constexpr int barHalf = 209;
constexpr int iconSpacing = 35;
constexpr int iconMiddle = 18;
constexpr int iconRow = 15;

constexpr int itemRows = 10;
constexpr int charColumns = 7;
constexpr int listMargin = 22;
constexpr int labelLeft = 28;
constexpr int glyphWidth = 6;
constexpr int glyphHeight = 8;
constexpr int firstGlyph = 33;

bool white(const pc::Frame& f, int x, int y) {
  return x >= 0 && y >= 0 && x < f.width && y < f.height && f.at(x, y) != 0;
}

std::string normalised(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c != ' ' && c != '\t') out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

TargetPoint iconPoint(int screenWidth, int icon) {
  const int barLeft = (screenWidth - 1) / 2 - barHalf;
  return {barLeft + iconSpacing * icon + iconMiddle, iconRow};
}

sys::Result<OpenList> findOpenList(const pc::Frame& screen, const MouseLimits& m) {
  const sys::Failure none = sys::fail("no list is open");
  OpenList l;
  l.x = m.minX - 1;
  l.y = m.minY - 2;
  l.width = m.maxX - m.minX + 2;
  l.height = m.maxY - m.minY + 4;
  if (l.width <= listMargin || l.height <= 2 || (l.width - listMargin) % charColumns != 0 ||
      (l.height - 2) % itemRows != 0)
    return none;
  l.items = (l.height - 2) / itemRows;
  // Labels may run past the list's width in characters, up to the frame.
  l.chars = (l.width - labelLeft) / glyphWidth;
  // The frame: white lines along the top and the bottom, and down both sides.
  for (int x = l.x + 3; x <= l.x + l.width - 3; ++x)
    if (!white(screen, x, l.y) || !white(screen, x, l.y + l.height)) return none;
  for (int y = l.y + 2; y <= l.y + l.height - 2; ++y)
    if (!white(screen, l.x, y) || !white(screen, l.x + l.width, y)) return none;
  return l;
}

TargetPoint itemPoint(const OpenList& list, int item) {
  return {list.x + labelLeft + 2, list.y + 2 + itemRows * item + 4};
}

std::string itemLabel(const pc::Frame& screen, const OpenList& list, int item, std::span<const uint8_t> glyphs) {
  const int top = list.y + 2 + itemRows * item;
  // The highlight inverts the line from the row above the label to 10 short of the
  // right side.
  const bool highlighted = white(screen, list.x + labelLeft, top - 1);
  const int highlightEnd = list.x + list.width - 10;
  const int glyphCount = static_cast<int>(glyphs.size()) / glyphHeight;
  std::string label;
  for (int k = 0; k < list.chars; ++k) {
    const int left = list.x + labelLeft + glyphWidth * k;
    uint8_t rows[glyphHeight];
    bool blank = true;
    for (int r = 0; r < glyphHeight; ++r) {
      uint8_t bits = 0;
      for (int c = 0; c < glyphWidth; ++c)
        if (white(screen, left + c, top + r) != (highlighted && left + c <= highlightEnd)) bits |= static_cast<uint8_t>(0x80 >> c);
      rows[r] = bits;
      blank = blank && bits == 0;
    }
    if (blank) {
      label += ' ';
      continue;
    }
    char found = '?';
    for (int g = 0; g < glyphCount && found == '?'; ++g) {
      bool same = true;
      for (int r = 0; r < glyphHeight && same; ++r)
        same = (glyphs[static_cast<size_t>(g * glyphHeight + r)] & 0xFC) == rows[r];
      if (same) found = static_cast<char>(firstGlyph + g);
    }
    label += found;
  }
  while (!label.empty() && label.back() == ' ') label.pop_back();
  return label;
}

bool labelMatches(const std::string& label, const std::string& text) {
  return normalised(label) == normalised(text);
}

}  // namespace host
