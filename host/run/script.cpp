#include "host/run/script.h"

#include <cctype>
#include <cstdlib>

namespace host {

namespace {

constexpr uint16_t keyWord(uint8_t scan, uint8_t ascii) { return static_cast<uint16_t>((scan << 8) | ascii); }

// Scan codes of the US keyboard, by the character on the key (unshifted, shifted).
struct KeyCap {
  char plain;
  char shifted;
  uint8_t scan;
};
constexpr KeyCap keyCaps[] = {
    {'1', '!', 0x02}, {'2', '@', 0x03}, {'3', '#', 0x04}, {'4', '$', 0x05},  {'5', '%', 0x06},
    {'6', '^', 0x07}, {'7', '&', 0x08}, {'8', '*', 0x09}, {'9', '(', 0x0A},  {'0', ')', 0x0B},
    {'-', '_', 0x0C}, {'=', '+', 0x0D}, {'q', 'Q', 0x10}, {'w', 'W', 0x11},  {'e', 'E', 0x12},
    {'r', 'R', 0x13}, {'t', 'T', 0x14}, {'y', 'Y', 0x15}, {'u', 'U', 0x16},  {'i', 'I', 0x17},
    {'o', 'O', 0x18}, {'p', 'P', 0x19}, {'[', '{', 0x1A}, {']', '}', 0x1B},  {'a', 'A', 0x1E},
    {'s', 'S', 0x1F}, {'d', 'D', 0x20}, {'f', 'F', 0x21}, {'g', 'G', 0x22},  {'h', 'H', 0x23},
    {'j', 'J', 0x24}, {'k', 'K', 0x25}, {'l', 'L', 0x26}, {';', ':', 0x27},  {'\'', '"', 0x28},
    {'`', '~', 0x29}, {'\\', '|', 0x2B}, {'z', 'Z', 0x2C}, {'x', 'X', 0x2D}, {'c', 'C', 0x2E},
    {'v', 'V', 0x2F}, {'b', 'B', 0x30}, {'n', 'N', 0x31}, {'m', 'M', 0x32},  {',', '<', 0x33},
    {'.', '>', 0x34}, {'/', '?', 0x35}, {' ', ' ', 0x39},
};

// Named keys; extended keys have character 0 and are read as 0 then the scan code.
struct NamedKey {
  const char* name;
  uint16_t word;
};
constexpr NamedKey namedKeys[] = {
    {"enter", keyWord(0x1C, 0x0D)}, {"return", keyWord(0x1C, 0x0D)}, {"backspace", keyWord(0x0E, 0x08)},
    {"tab", keyWord(0x0F, 0x09)},   {"esc", keyWord(0x01, 0x1B)},    {"escape", keyWord(0x01, 0x1B)},
    {"space", keyWord(0x39, ' ')},  {"up", keyWord(0x48, 0)},        {"down", keyWord(0x50, 0)},
    {"left", keyWord(0x4B, 0)},     {"right", keyWord(0x4D, 0)},     {"home", keyWord(0x47, 0)},
    {"end", keyWord(0x4F, 0)},      {"pgup", keyWord(0x49, 0)},      {"pgdn", keyWord(0x51, 0)},
    {"ins", keyWord(0x52, 0)},      {"insert", keyWord(0x52, 0)},    {"delete", keyWord(0x53, 0)},
    {"del", keyWord(0x53, 0)},      {"f11", keyWord(0x85, 0)},       {"f12", keyWord(0x86, 0)},
};

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

struct Token {
  std::string text;
  bool quoted = false;
};

// The helpers below give a line's reason; parseScript puts the file and line before it.
sys::Result<std::vector<Token>> tokenize(std::string_view line) {
  std::vector<Token> tokens;
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    if (c == '#') break;
    Token t;
    if (c == '"') {
      t.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char d = line[i++];
        if (d == '"') {
          closed = true;
          break;
        }
        if (d != '\\') {
          t.text += d;
          continue;
        }
        if (i >= line.size()) break;
        char e = line[i++];
        switch (e) {
          case 'r': t.text += '\r'; break;
          case 'b': t.text += '\b'; break;
          case 't': t.text += '\t'; break;
          case 'e': t.text += '\x1B'; break;
          case '\\': t.text += '\\'; break;
          case '"': t.text += '"'; break;
          default: return sys::fail(std::string("unknown escape \\") + e);
        }
      }
      if (!closed) return sys::fail("unterminated string");
      if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#')
        return sys::fail("text after the closing quote");
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') t.text += line[i++];
    }
    tokens.push_back(std::move(t));
  }
  return tokens;
}

// The readers of one argument set `out` and leave it alone on failure.
template <class T>
sys::Status number(const Token& t, long lo, long hi, const char* what, T& out) {
  bool digits = !t.quoted && !t.text.empty() && t.text.size() <= 9;
  for (char c : t.text) digits = digits && c >= '0' && c <= '9';
  long v = digits ? std::strtol(t.text.c_str(), nullptr, 10) : -1;
  if (!digits || v < lo || v > hi)
    return sys::fail("'" + t.text + "' is not " + what + " (" + std::to_string(lo) + " to " + std::to_string(hi) +
                     ")");
  out = static_cast<T>(v);
  return {};
}

constexpr long maxCoordinate = 32767;

sys::Status coordinate(const Token& t, int& out) { return number(t, 0, maxCoordinate, "a screen coordinate", out); }

sys::Status buttonArg(const std::vector<Token>& args, size_t index, uint8_t& out) {
  if (args.size() <= index) {
    out = 0x01;
    return {};
  }
  std::string b = lower(args[index].text);
  if (b != "left" && b != "right") return sys::fail("'" + args[index].text + "' is not a button (left, right)");
  out = b == "left" ? 0x01 : 0x02;
  return {};
}

sys::Status expectArgs(const std::vector<Token>& args, size_t min, size_t max, const char* usage) {
  if (args.size() < min || args.size() > max) return sys::fail(std::string("usage: ") + usage);
  return {};
}

constexpr int lastIcon = 12;
// A list holds one item per bit of its 16-bit selection.
constexpr int lastItem = 15;

// Whether the arguments name what is pointed at ("icon N", "item N", "item "TEXT"")
// rather than give coordinates; a word that is neither is an error.
sys::Result<bool> namedTarget(const std::vector<Token>& args, ScriptCommand& c) {
  if (args.empty() || args[0].quoted || args[0].text.empty() ||
      !std::isalpha(static_cast<unsigned char>(args[0].text[0])))
    return false;
  const std::string what = lower(args[0].text);
  if (what != "icon" && what != "item")
    return sys::fail("'" + args[0].text + "' is not a screen coordinate, nor icon N, item N or item \"TEXT\"");
  if (args.size() < 2) return sys::fail("which " + what + "? (" + what + " N)");
  const Token& which = args[1];
  sys::Status read;
  if (what == "icon") {
    c.target = ScriptCommand::Target::icon;
    read = number(which, 0, lastIcon, "an icon of the bar", c.index);
  } else if (which.quoted) {
    c.target = ScriptCommand::Target::item;
    if (which.text.empty()) return sys::fail("an empty item label");
    c.text = which.text;
  } else {
    c.target = ScriptCommand::Target::item;
    read = number(which, 0, lastItem, "an item of a list", c.index);
  }
  if (!read) return read.failure();
  return true;
}

sys::Status pollLimit(const std::vector<Token>& args, size_t at, long& out) {
  if (args.size() <= at) {
    out = defaultWaitPolls;
    return {};
  }
  return number(args[at], 1, 100000000, "a number of polls", out);
}

// Each step runs only while the ones before it passed (`if (s) s = ...`), so that
// the first bad argument is the one named and no argument is read before its count
// is checked.
sys::Result<ScriptCommand> parseLine(const std::vector<Token>& tokens, int lineNo) {
  ScriptCommand c;
  c.line = lineNo;
  std::string name = lower(tokens[0].text);
  std::vector<Token> args(tokens.begin() + 1, tokens.end());
  sys::Status s;
  if (name == "move" || name == "click") {
    const sys::Result<bool> named = namedTarget(args, c);
    if (!named) return named.failure();
    if (*named && name == "move") {
      s = expectArgs(args, 2, 2, "move icon N, move item N or move item \"TEXT\"");
      c.kind = ScriptCommand::Kind::move;
      if (!s) return s.failure();
      return c;
    }
    if (*named) {
      s = expectArgs(args, 2, 3, "click icon N [left|right], click item N or click item \"TEXT\"");
      c.kind = ScriptCommand::Kind::click;
      if (s) s = buttonArg(args, 2, c.button);
      if (!s) return s.failure();
      return c;
    }
  }
  if (name == "move") {
    s = expectArgs(args, 2, 2, "move X Y");
    c.kind = ScriptCommand::Kind::move;
    if (s) s = coordinate(args[0], c.x1);
    if (s) s = coordinate(args[1], c.y1);
  } else if (name == "press" || name == "release") {
    s = expectArgs(args, 0, 1, name == "press" ? "press left|right" : "release left|right");
    c.kind = name == "press" ? ScriptCommand::Kind::press : ScriptCommand::Kind::release;
    if (s) s = buttonArg(args, 0, c.button);
  } else if (name == "click") {
    s = expectArgs(args, 2, 3, "click X Y [left|right]");
    c.kind = ScriptCommand::Kind::click;
    if (s) s = coordinate(args[0], c.x1);
    if (s) s = coordinate(args[1], c.y1);
    if (s) s = buttonArg(args, 2, c.button);
  } else if (name == "drag") {
    s = expectArgs(args, 4, 5, "drag X1 Y1 X2 Y2 [left|right]");
    c.kind = ScriptCommand::Kind::drag;
    if (s) s = coordinate(args[0], c.x1);
    if (s) s = coordinate(args[1], c.y1);
    if (s) s = coordinate(args[2], c.x2);
    if (s) s = coordinate(args[3], c.y2);
    if (s) s = buttonArg(args, 4, c.button);
  } else if (name == "type") {
    s = expectArgs(args, 1, 1, "type \"TEXT\"");
    c.kind = ScriptCommand::Kind::type;
    if (s && args[0].text.empty()) s = sys::fail("nothing to type");
    for (size_t i = 0; s && i < args[0].text.size(); ++i) {
      const char ch = args[0].text[i];
      const auto k = keyForCharacter(ch);
      if (k)
        c.keys.push_back(*k);
      else
        s = sys::fail("cannot type character " + std::to_string(static_cast<unsigned char>(ch)));
    }
  } else if (name == "key") {
    s = expectArgs(args, 1, 1, "key NAME");
    c.kind = ScriptCommand::Kind::key;
    if (s) {
      const auto k = keyByName(args[0].text);
      if (k)
        c.keys.push_back(*k);
      else
        s = sys::fail("unknown key '" + args[0].text + "'");
    }
  } else if (name == "wait") {
    s = expectArgs(args, 1, 1, "wait N");
    c.kind = ScriptCommand::Kind::wait;
    if (s) s = number(args[0], 0, 100000000, "a number of polls", c.count);
  } else if (name == "scan-button") {
    s = expectArgs(args, 0, 0, "scan-button");
    c.kind = ScriptCommand::Kind::scanButton;
  } else if (name == "screenshot") {
    s = expectArgs(args, 1, 1, "screenshot FILE.png");
    c.kind = ScriptCommand::Kind::screenshot;
    if (s && args[0].text.empty()) s = sys::fail("empty file name");
    if (s) c.text = args[0].text;
  } else if (name == "expect-status") {
    s = expectArgs(args, 1, 1, "expect-status \"TEXT\"");
    c.kind = ScriptCommand::Kind::expectStatus;
    if (s) c.text = args[0].text;
  } else if (name == "wait-status") {
    s = expectArgs(args, 1, 2, "wait-status \"TEXT\" [POLLS]");
    c.kind = ScriptCommand::Kind::waitStatus;
    if (s) c.text = args[0].text;
    if (s) s = pollLimit(args, 1, c.count);
  } else if (name == "wait-scan" || name == "wait-print") {
    s = expectArgs(args, 0, 1, name == "wait-scan" ? "wait-scan [POLLS]" : "wait-print [POLLS]");
    c.kind = name == "wait-scan" ? ScriptCommand::Kind::waitScan : ScriptCommand::Kind::waitPrint;
    if (s) s = pollLimit(args, 0, c.count);
  } else {
    s = sys::fail("unknown command '" + tokens[0].text + "'");
  }
  if (!s) return s.failure();
  return c;
}

// One line's command, if it has one.
sys::Result<std::optional<ScriptCommand>> parseLineText(std::string_view line, int lineNo) {
  if (line.find('\0') != std::string_view::npos) return sys::fail("not a text line");
  const sys::Result<std::vector<Token>> tokens = tokenize(line);
  if (!tokens) return tokens.failure();
  if (tokens->empty()) return std::optional<ScriptCommand>();
  if ((*tokens)[0].quoted) return sys::fail("a line starts with a command");
  sys::Result<ScriptCommand> command = parseLine(*tokens, lineNo);
  if (!command) return command.failure();
  return std::optional<ScriptCommand>(std::move(*command));
}

}  // namespace

std::optional<uint16_t> keyForCharacter(char c) {
  switch (c) {
    case '\r': return keyWord(0x1C, 0x0D);
    case '\b': return keyWord(0x0E, 0x08);
    case '\t': return keyWord(0x0F, 0x09);
    case '\x1B': return keyWord(0x01, 0x1B);
    default: break;
  }
  for (const KeyCap& k : keyCaps) {
    if (c == k.plain || c == k.shifted) return keyWord(k.scan, static_cast<uint8_t>(c));
  }
  return std::nullopt;
}

std::optional<uint16_t> keyByName(std::string_view name) {
  std::string n = lower(name);
  for (const NamedKey& k : namedKeys)
    if (n == k.name) return k.word;
  if (n.size() >= 2 && n.size() <= 3 && n[0] == 'f') {
    int f = std::atoi(n.c_str() + 1);
    bool digits = std::isdigit(static_cast<unsigned char>(n[1])) &&
                  (n.size() == 2 || std::isdigit(static_cast<unsigned char>(n[2])));
    if (digits && f >= 1 && f <= 10) return keyWord(static_cast<uint8_t>(0x3B + f - 1), 0);
  }
  if (n.size() == 6 && n.rfind("ctrl-", 0) == 0 && n[5] >= 'a' && n[5] <= 'z') {
    auto letter = keyForCharacter(n[5]);
    return keyWord(static_cast<uint8_t>(*letter >> 8), static_cast<uint8_t>(n[5] - 'a' + 1));
  }
  return std::nullopt;
}

sys::Result<Script> parseScript(std::string_view text, const std::string& name) {
  Script script;
  script.name = name;
  int lineNo = 0;
  // Editors on other systems may start a UTF-8 file with a byte-order mark.
  constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
  if (text.substr(0, byteOrderMark.size()) == byteOrderMark) text.remove_prefix(byteOrderMark.size());
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    ++lineNo;
    sys::Result<std::optional<ScriptCommand>> command = parseLineText(text.substr(pos, end - pos), lineNo);
    if (!command) return command.failure(name + ":" + std::to_string(lineNo) + ": ");
    if (*command) script.commands.push_back(std::move(**command));
    if (end == text.size()) break;
    pos = end + 1;
  }
  return script;
}

}  // namespace host
