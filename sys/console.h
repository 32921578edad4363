#pragma once
#include <string_view>

// Messages for the terminal, through the C library. The programs use no iostreams:
// they build their locale at every start, which is a noticeable share of a short
// headless run.
namespace sys {

void printOut(std::string_view text);
void printErr(std::string_view text);

}  // namespace sys
