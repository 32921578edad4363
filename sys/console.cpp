#include "sys/console.h"

#include <cstdio>

namespace sys {

void printOut(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }

void printErr(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stderr); }

}  // namespace sys
