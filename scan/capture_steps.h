#pragma once
// captureScan in its three steps, for the benchmarks that time one poll.
#include <cstdint>

#include "scan/capture.h"

namespace tess {

// Sets up the capture state, probes, whitens the page's capture blocks and arms the
// first block; false (result 0, nothing else touched) when no card answers.
bool startCapture(Editor& ed, int16_t windowX, int16_t windowY, uint16_t windowBytes, uint16_t windowLines,
                  uint16_t scanWidth, CaptureTarget target);

enum class CapturePoll : uint8_t { polling, stopped, lastBlockFull };
// One pass of the capture loop: the next block armed at terminal count, the stop
// asked for, the newest lines shown.
CapturePoll pollCapture(Editor& ed);

// Masks the channel, switches the card off and moves a page capture into the page.
void finishCapture(Editor& ed);

}  // namespace tess
