#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// DOS file names as the DOS layer accepts them: an optional drive prefix "X:" and one
// plain 8.3 name. Directories, paths and devices are never reached through a name.
namespace pc::dosNames {

// The 11 characters of a name in directory form: the base padded with spaces to 8,
// then the extension padded to 3; in a search pattern '?' matches any character.
using Fcb = std::array<char, 11>;

enum class NameKind { file, pattern };

struct DosName {
  char drive = 0;            // 'A'..'Z', or 0 when the name has no drive prefix
  std::string base;          // upper case, 1 to 8 characters (a pattern may hold '?' and '*')
  std::string ext;           // upper case, 0 to 3 characters
  std::string text() const;  // "BASE.EXT", or "BASE" without an extension
};

struct Parsed {
  std::optional<DosName> name;
  uint16_t error = 0;  // the DOS error code when name is empty
};

// Refuses path separators, ".", "..", characters DOS does not allow, wildcards in a
// file name, empty or too long parts and device names.
Parsed parse(std::string_view text, NameKind kind);

bool isDeviceName(std::string_view base);

Fcb toFcb(const DosName& name);  // '*' expands to '?' up to the end of its part
bool matches(const Fcb& pattern, const Fcb& name);

// The DOS view of a host file name: its upper-case 8.3 form, or nothing when DOS
// could not show it (a long name, a character DOS refuses, a device name).
std::optional<DosName> fromHostName(std::string_view hostName);

}  // namespace pc::dosNames
