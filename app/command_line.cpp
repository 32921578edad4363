/*
 * Takes the first word of the DOS command tail out of the machine's memory and turns it into
 * start-up choices. readFirstArgument cuts out the word and parseCommandLine interprets it without
 * touching the machine. Absent or unknown input gives defaults rather than an error.
 */
#include "app/command_line.h"

#include "display/state.h"
#include "pc/layout.h"
#include "pc/machine.h"

namespace tess {
namespace {

constexpr uint16_t tailLengthOffset = 0x80;
constexpr uint16_t tailTextOffset = 0x81;
constexpr uint8_t maxTailLength = 127;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

CommandLineChoice parseCommandLine(std::string_view argument) {
  CommandLineChoice choice;
  std::size_t letterAt = 0;
  if (!argument.empty() && argument[0] >= '0' && argument[0] <= '9') {
    // Digits other than 1 and 2 all give 4. "2e" yields model 2 and EGA; "7" yields model 4 and
    // detection, as no letter follows.
    choice.scannerModel = argument[0] == '1' ? 1 : argument[0] == '2' ? 2 : 4;
    letterAt = 1;
  }
  const char letter = letterAt < argument.size() ? argument[letterAt] : '\0';
  switch (letter) {
    case 'V':
    case 'v':
      choice.adapter = adapterVga;
      break;
    case 'C':
    case 'c':
      choice.adapter = adapterCga;
      break;
    case 'E':
    case 'e':
      choice.adapter = adapterEga;
      break;
    case 'H':
    case 'h':
      choice.adapter = adapterHercules;
      break;
    default:
      choice.adapter = 0;
      break;
  }
  return choice;
}

std::string readFirstArgument(const pc::Machine& machine) {
  const auto& mem = machine.memory();
  uint8_t length = mem.read8(pc::layout::pspSegment, tailLengthOffset);
  // With the clamp the last read is at 81h + 126 = FFh, still inside the 256-byte PSP.
  if (length > maxTailLength) length = maxTailLength;
  std::string tail;
  for (uint8_t i = 0; i < length; ++i) {
    const char c = static_cast<char>(mem.read8(pc::layout::pspSegment, static_cast<uint16_t>(tailTextOffset + i)));
    if (c == '\r') break;
    tail.push_back(c);
  }
  std::size_t begin = 0;
  while (begin < tail.size() && isBlank(tail[begin])) ++begin;
  std::size_t end = begin;
  while (end < tail.size() && !isBlank(tail[end])) ++end;
  return tail.substr(begin, end - begin);
}

}  // namespace tess
