// The file-name line editor of the save list, and the name it makes.
#include <cstring>
#include <string_view>

#include "display/input.h"
#include "display/raster.h"
#include "files/file_command.h"
#include "files/selector.h"
#include "ui/editor.h"
#include "ui/fonts.h"
#include "ui/messages.h"
#include "ui/poll_input.h"
#include "ui/status_line.h"

namespace tess {
namespace {

constexpr int16_t typedNameLength = 10;
constexpr int16_t clearedLength = 15;
constexpr int16_t cellWidth = 6;
constexpr int16_t cursorHeight = 7;
constexpr std::size_t maxBase = 8;

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The characters a DOS file name may hold among '!' to 'z'. Path separators,
// wildcards and the other reserved characters never reach a name.
bool nameCharacter(char c) {
  if (isLetter(c) || (c >= '0' && c <= '9')) return true;
  return std::string_view("!#$%&'()-@^_`").find(c) != std::string_view::npos;
}

// Whether key k may be stored at position pos of the line: a name character, one
// '.', and a ':' only right after a drive letter at the start.
bool acceptable(const char* line, int16_t pos, int16_t k) {
  if (k < '!' || k > 'z') return false;
  const auto c = static_cast<char>(k);
  if (c == ':') return pos == 1 && isLetter(line[0]);
  if (c == '.') return std::memchr(line, '.', static_cast<std::size_t>(pos)) == nullptr;
  return nameCharacter(c);
}

bool isDeviceName(std::string_view base) {
  static constexpr std::string_view devices[] = {"CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2",
                                                 "COM3", "COM4", "LPT1", "LPT2", "LPT3", "CLOCK$"};
  for (std::string_view d : devices)
    if (base == d) return true;
  return false;
}

void flipCursor(Editor& ed, int16_t x, int16_t y, int16_t pos) {
  const auto cx = static_cast<int16_t>(x + cellWidth * pos);
  drawLine(ed, cx, y, cx, static_cast<int16_t>(y + cursorHeight), DrawMode::exclusiveOr, Ink::white);
}

enum class Input : uint8_t { accept, cancel, key };

// One input: a left click accepts, a right click cancels, else the waiting key.
Input waitInput(Editor& ed, int16_t& key) {
  const MouseState& m = ed.display.mouse;
  for (;;) {
    pollInput(ed);
    if (m.left == Button::released) return Input::accept;
    if (m.right == Button::released) return Input::cancel;
    if (readKey(ed) == 1) {
      key = lastKey(ed);
      return Input::key;
    }
  }
}

int16_t runEditor(Editor& ed, int16_t x, int16_t y, int16_t maxLength) {
  char* line = ed.files.nameBuffer;
  std::memset(line, ' ', clearedLength);
  int16_t pos = 0;
  for (;;) {
    flipCursor(ed, x, y, pos);
    int16_t key = 0;
    const Input in = waitInput(ed, key);
    flipCursor(ed, x, y, pos);
    if (in == Input::accept || (in == Input::key && key == keyReturn)) return 0;
    if (in == Input::cancel) return -1;
    if (key == keyBackspace || key == keyDelete) {
      if (--pos <= 0) {
        pos = 0;
        ringBell(ed);
      }
      // Two blanks and the end, so that the redraw wipes the removed character.
      line[pos] = ' ';
      line[pos + 1] = ' ';
      line[pos + 2] = 0;
    } else if (pos < maxLength && acceptable(line, pos, key)) {
      line[pos++] = static_cast<char>(key);
      line[pos] = 0;
    } else {
      ringBell(ed);
      continue;
    }
    drawText(ed, x, y, line, font6x8, TextMode::opaque, Ink::white);
  }
}

}  // namespace

int16_t editLine(Editor& ed, int16_t x, int16_t y, int16_t maxLength) {
  if (maxLength > typedNameLength) maxLength = typedNameLength;  // the buffer holds no more
  const uint8_t captured = ed.app.keyboardCaptured;
  ed.app.keyboardCaptured = true;
  const int16_t r = runEditor(ed, x, y, maxLength);
  ed.app.keyboardCaptured = captured;
  return r;
}

int16_t enterFileName(Editor& ed, int16_t x, int16_t y) {
  FilesState& f = ed.files;
  if (editLine(ed, x, y, typedNameLength) != 0) return -1;
  char* text = f.nameBuffer;
  for (std::size_t i = 0; i < sizeof f.nameBuffer; ++i) {
    text[i] = upper(text[i]);
    if (text[i] == ' ') {
      text[i] = 0;
      break;
    }
  }
  text[sizeof f.nameBuffer - 1] = 0;

  std::string_view typed(text);
  if (typed.size() >= 2 && typed[1] == ':') {
    const auto drive = static_cast<int16_t>(typed[0] - 'A');
    // The same failure in the drive list is reported; a typed drive gets the report too.
    if (drive <= 1 && isFloppyReady(ed, drive) != 0) {
      reportError(ed, floppyNotReadyMessage);
      return -1;
    }
    if (setDefaultDrive(ed, drive) != 0) {
      beep(ed);
      return -1;
    }
    typed.remove_prefix(2);
  }
  const std::size_t dot = typed.rfind('.');
  const std::string_view base = typed.substr(0, dot);
  if (base.size() > maxBase) {
    reportError(ed, nameTooLongMessage);
    return -1;
  }
  // Nothing typed but perhaps a drive: no name to save under.
  if (base.empty()) return -1;
  if (isDeviceName(base)) {
    reportError(ed, cannotOpenFileMessage);
    return -1;
  }
  char name[sizeof f.nameBuffer] = {};
  std::memcpy(name, base.data(), base.size());
  std::strncpy(name + base.size(), f.saveExtension, sizeof name - 1 - base.size());
  std::memcpy(f.nameBuffer, name, sizeof name);
  return 0;
}

}  // namespace tess
