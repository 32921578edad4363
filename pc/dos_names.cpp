/*
 * Turns the text of a DOS name into a checked upper-case base and extension, and those into 11
 * fixed columns that can be compared one by one. parse() is the single gate: host names pass
 * through it too, so a host file is shown by the same rules by which a program may name it. For a
 * search, pattern and name each go through toFcb() before matches() compares them.
 */
#include "pc/dos_names.h"

#include <algorithm>

#include "pc/dos_errors.h"

namespace pc::dosNames {

namespace {

constexpr std::size_t maxBase = 8;
constexpr std::size_t maxExt = 3;

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Characters DOS allows in a directory entry. Bytes above 127 are refused too: the
// host folder's names are UTF-8 and a lone high byte would name no host file.
bool legalChar(char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
}

bool legalPart(std::string_view part, NameKind kind, std::size_t maxLength) {
  if (part.size() > maxLength) return false;
  return std::all_of(part.begin(), part.end(), [kind](char c) {
    return legalChar(c) || (kind == NameKind::pattern && (c == '?' || c == '*'));
  });
}

std::string upperCopy(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), upper);
  return out;
}

void fillPart(Fcb& fcb, std::size_t at, std::size_t width, std::string_view part) {
  for (std::size_t i = 0; i < width; ++i) {
    if (i < part.size() && part[i] == '*') {
      std::fill(fcb.begin() + static_cast<std::ptrdiff_t>(at + i),
                fcb.begin() + static_cast<std::ptrdiff_t>(at + width), '?');
      return;
    }
    fcb[at + i] = i < part.size() ? part[i] : ' ';
  }
}

}  // namespace

std::string DosName::text() const { return ext.empty() ? base : base + "." + ext; }

bool isDeviceName(std::string_view base) {
  static constexpr std::string_view devices[] = {"CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2",
                                                 "COM3", "COM4", "LPT1", "LPT2", "LPT3", "CLOCK$"};
  std::string b = upperCopy(base);
  return std::find(std::begin(devices), std::end(devices), b) != std::end(devices);
}

Parsed parse(std::string_view text, NameKind kind) {
  Parsed out;
  // The answer of every early return below except the one for devices.
  out.error = dosError::pathNotFound;
  DosName name;
  if (text.size() >= 2 && text[1] == ':') {
    char d = upper(text[0]);
    if (d < 'A' || d > 'Z') return out;
    name.drive = d;
    text.remove_prefix(2);
  }
  // Anything that would name a folder: separators, another colon, "." and "..".
  if (text.empty() || text.find_first_of("\\/:") != std::string_view::npos) return out;
  std::size_t dot = text.find('.');
  std::string_view base = text.substr(0, dot);
  std::string_view ext = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
  // "GAME." passes with an empty extension and equals "GAME"; ".TXT", "." and "A.B.C" stop here.
  if (base.empty() || ext.find('.') != std::string_view::npos) return out;
  if (!legalPart(base, kind, maxBase) || !legalPart(ext, kind, maxExt)) return out;
  // The base alone decides, so "con.txt" is refused like "CON"; the pattern "CON*" is no exact
  // device name and passes.
  if (isDeviceName(base)) {
    // DOS would open the device; here a device is never a file.
    out.error = dosError::accessDenied;
    return out;
  }
  name.base = upperCopy(base);
  name.ext = upperCopy(ext);
  out.name = std::move(name);
  out.error = 0;
  return out;
}

Fcb toFcb(const DosName& name) {
  Fcb fcb;
  fillPart(fcb, 0, maxBase, name.base);
  fillPart(fcb, maxBase, maxExt, name.ext);
  return fcb;
}

bool matches(const Fcb& pattern, const Fcb& name) {
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // A '?' also matches the padding, so "A?" finds "A" as well as "AB"; a space in the pattern
    // demands that the name has ended too.
    if (pattern[i] != '?' && pattern[i] != name[i]) return false;
  }
  return true;
}

std::optional<DosName> fromHostName(std::string_view hostName) {
  Parsed p = parse(hostName, NameKind::file);
  // A host name such as "a:b" parses as a drive prefix and a name, so it has to be turned away
  // here.
  if (!p.name || p.name->drive != 0) return std::nullopt;
  return p.name;
}

}  // namespace pc::dosNames
