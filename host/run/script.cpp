#include "host/run/script.h"

#include <cctype>
#include <cstdlib>

namespace host {

ScriptError::ScriptError(int line, const std::string& reason, const std::string& name)
    : std::runtime_error(name + ":" + std::to_string(line) + ": " + reason), line_(line), reason_(reason) {}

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

std::vector<Token> tokenize(std::string_view line, int lineNo) {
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
          default: throw ScriptError(lineNo, std::string("unknown escape \\") + e);
        }
      }
      if (!closed) throw ScriptError(lineNo, "unterminated string");
      if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#')
        throw ScriptError(lineNo, "text after the closing quote");
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') t.text += line[i++];
    }
    tokens.push_back(std::move(t));
  }
  return tokens;
}

long number(const Token& t, long lo, long hi, const char* what, int lineNo) {
  bool digits = !t.quoted && !t.text.empty() && t.text.size() <= 9;
  for (char c : t.text) digits = digits && c >= '0' && c <= '9';
  long v = digits ? std::strtol(t.text.c_str(), nullptr, 10) : -1;
  if (!digits || v < lo || v > hi)
    throw ScriptError(lineNo, "'" + t.text + "' is not " + what + " (" + std::to_string(lo) + " to " +
                                  std::to_string(hi) + ")");
  return v;
}

constexpr long maxCoordinate = 32767;

uint8_t buttonArg(const std::vector<Token>& args, size_t index, int lineNo) {
  if (args.size() <= index) return 0x01;
  std::string b = lower(args[index].text);
  if (b == "left") return 0x01;
  if (b == "right") return 0x02;
  throw ScriptError(lineNo, "'" + args[index].text + "' is not a button (left, right)");
}

void expectArgs(const std::vector<Token>& args, size_t min, size_t max, const char* usage, int lineNo) {
  if (args.size() < min || args.size() > max) throw ScriptError(lineNo, std::string("usage: ") + usage);
}

constexpr int lastIcon = 12;
// A list holds one item per bit of its 16-bit selection.
constexpr int lastItem = 15;

// Whether the arguments from `at` name what is pointed at ("icon N", "item N",
// "item "TEXT"") rather than give coordinates; a word that is neither is an error.
bool namedTarget(const std::vector<Token>& args, ScriptCommand& c, int lineNo) {
  if (args.empty() || args[0].quoted || args[0].text.empty() ||
      !std::isalpha(static_cast<unsigned char>(args[0].text[0])))
    return false;
  const std::string what = lower(args[0].text);
  if (what != "icon" && what != "item")
    throw ScriptError(lineNo, "'" + args[0].text + "' is not a screen coordinate, nor icon N, item N or item \"TEXT\"");
  if (args.size() < 2) throw ScriptError(lineNo, "which " + what + "? (" + what + " N)");
  const Token& which = args[1];
  if (what == "icon") {
    c.target = ScriptCommand::Target::icon;
    c.index = static_cast<int>(number(which, 0, lastIcon, "an icon of the bar", lineNo));
  } else if (which.quoted) {
    c.target = ScriptCommand::Target::item;
    if (which.text.empty()) throw ScriptError(lineNo, "an empty item label");
    c.text = which.text;
  } else {
    c.target = ScriptCommand::Target::item;
    c.index = static_cast<int>(number(which, 0, lastItem, "an item of a list", lineNo));
  }
  return true;
}

long pollLimit(const std::vector<Token>& args, size_t at, int lineNo) {
  return args.size() > at ? number(args[at], 1, 100000000, "a number of polls", lineNo) : defaultWaitPolls;
}

ScriptCommand parseLine(const std::vector<Token>& tokens, int lineNo) {
  ScriptCommand c;
  c.line = lineNo;
  std::string name = lower(tokens[0].text);
  std::vector<Token> args(tokens.begin() + 1, tokens.end());
  auto coord = [&](size_t i) {
    return static_cast<int>(number(args[i], 0, maxCoordinate, "a screen coordinate", lineNo));
  };
  if (name == "move" && namedTarget(args, c, lineNo)) {
    expectArgs(args, 2, 2, "move icon N, move item N or move item \"TEXT\"", lineNo);
    c.kind = ScriptCommand::Kind::move;
  } else if (name == "click" && namedTarget(args, c, lineNo)) {
    expectArgs(args, 2, 3, "click icon N [left|right], click item N or click item \"TEXT\"", lineNo);
    c.kind = ScriptCommand::Kind::click;
    c.button = buttonArg(args, 2, lineNo);
  } else if (name == "move") {
    expectArgs(args, 2, 2, "move X Y", lineNo);
    c.kind = ScriptCommand::Kind::move;
    c.x1 = coord(0);
    c.y1 = coord(1);
  } else if (name == "press" || name == "release") {
    expectArgs(args, 0, 1, name == "press" ? "press left|right" : "release left|right", lineNo);
    c.kind = name == "press" ? ScriptCommand::Kind::press : ScriptCommand::Kind::release;
    c.button = buttonArg(args, 0, lineNo);
  } else if (name == "click") {
    expectArgs(args, 2, 3, "click X Y [left|right]", lineNo);
    c.kind = ScriptCommand::Kind::click;
    c.x1 = coord(0);
    c.y1 = coord(1);
    c.button = buttonArg(args, 2, lineNo);
  } else if (name == "drag") {
    expectArgs(args, 4, 5, "drag X1 Y1 X2 Y2 [left|right]", lineNo);
    c.kind = ScriptCommand::Kind::drag;
    c.x1 = coord(0);
    c.y1 = coord(1);
    c.x2 = coord(2);
    c.y2 = coord(3);
    c.button = buttonArg(args, 4, lineNo);
  } else if (name == "type") {
    expectArgs(args, 1, 1, "type \"TEXT\"", lineNo);
    c.kind = ScriptCommand::Kind::type;
    if (args[0].text.empty()) throw ScriptError(lineNo, "nothing to type");
    for (char ch : args[0].text) {
      auto k = keyForCharacter(ch);
      if (!k)
        throw ScriptError(lineNo, "cannot type character " + std::to_string(static_cast<unsigned char>(ch)));
      c.keys.push_back(*k);
    }
  } else if (name == "key") {
    expectArgs(args, 1, 1, "key NAME", lineNo);
    c.kind = ScriptCommand::Kind::key;
    auto k = keyByName(args[0].text);
    if (!k) throw ScriptError(lineNo, "unknown key '" + args[0].text + "'");
    c.keys.push_back(*k);
  } else if (name == "wait") {
    expectArgs(args, 1, 1, "wait N", lineNo);
    c.kind = ScriptCommand::Kind::wait;
    c.count = number(args[0], 0, 100000000, "a number of polls", lineNo);
  } else if (name == "scan-button") {
    expectArgs(args, 0, 0, "scan-button", lineNo);
    c.kind = ScriptCommand::Kind::scanButton;
  } else if (name == "screenshot") {
    expectArgs(args, 1, 1, "screenshot FILE.png", lineNo);
    c.kind = ScriptCommand::Kind::screenshot;
    if (args[0].text.empty()) throw ScriptError(lineNo, "empty file name");
    c.text = args[0].text;
  } else if (name == "expect-status") {
    expectArgs(args, 1, 1, "expect-status \"TEXT\"", lineNo);
    c.kind = ScriptCommand::Kind::expectStatus;
    c.text = args[0].text;
  } else if (name == "wait-status") {
    expectArgs(args, 1, 2, "wait-status \"TEXT\" [POLLS]", lineNo);
    c.kind = ScriptCommand::Kind::waitStatus;
    c.text = args[0].text;
    c.count = pollLimit(args, 1, lineNo);
  } else if (name == "wait-scan" || name == "wait-print") {
    expectArgs(args, 0, 1, name == "wait-scan" ? "wait-scan [POLLS]" : "wait-print [POLLS]", lineNo);
    c.kind = name == "wait-scan" ? ScriptCommand::Kind::waitScan : ScriptCommand::Kind::waitPrint;
    c.count = pollLimit(args, 0, lineNo);
  } else {
    throw ScriptError(lineNo, "unknown command '" + tokens[0].text + "'");
  }
  return c;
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

Script parseScript(std::string_view text, const std::string& name) {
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
    std::string_view line = text.substr(pos, end - pos);
    try {
      for (char ch : line)
        if (ch == '\0') throw ScriptError(lineNo, "not a text line");
      std::vector<Token> tokens = tokenize(line, lineNo);
      if (!tokens.empty()) {
        if (tokens[0].quoted) throw ScriptError(lineNo, "a line starts with a command");
        script.commands.push_back(parseLine(tokens, lineNo));
      }
    } catch (const ScriptError& e) {
      if (name == "script") throw;
      throw ScriptError(e.line(), e.reason(), name);
    }
    if (end == text.size()) break;
    pos = end + 1;
  }
  return script;
}

}  // namespace host
