#pragma once

// How often the window and the web page look at the screen for a change.
namespace host::pace {

inline constexpr unsigned frameIntervalMs = 16;  // about 60 pictures a second
// After a second with no input and a still screen a front end looks less often; input
// still wakes it at once, only a change the program makes on its own waits longer.
inline constexpr unsigned restAfterMs = 1000;
inline constexpr unsigned restIntervalMs = 50;

}  // namespace host::pace
