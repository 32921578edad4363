#pragma once
#include <array>
#include <cstdint>

namespace tess {

constexpr int16_t statusMessageCount = 71;

// The prompts, hints and errors of the status line, by number. Entries 0 to 13 are
// the icon bar's hover hints, 14 the blank hint; the entries ending in "click mouse
// button to continue" are errors, shown with a beep and a wait for a click.
extern const std::array<const char*, statusMessageCount> StatusMessage;

}  // namespace tess
