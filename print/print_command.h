#pragma once
#include <cstdint>

#include "print/print_job.h"

namespace tess {

struct Editor;

// The Print icon: the Print list, the source (the page or an area picked on the
// whole-page overview), the job, and message 65 when the printer was not ready.

// The job for the printer type of a Print list selection: printDotMatrix with 9 or
// 24 pins, or printLaserJet. -1 when every byte went out, or when no printer type is
// chosen (nothing is sent then); otherwise the status byte that stopped the job.
int16_t startPrintJob(Editor& ed, uint16_t selection, const PrintJob& job);

// How often a running job looks at the keyboard, in machine time.
constexpr uint64_t jobKeyCheckIntervalUs = 250'000;

// A running job between two of its bands or rows: once per jobKeyCheckIntervalUs the
// mouse motion is read, so that the host can hand over what was typed, and Ctrl-X
// ends the program as it does in every polling loop. Other keys are dropped.
void checkKeyboardDuringJob(Editor& ed);

// The Print icon: opens the Print list (menu 2) and prints.
void runPrintCommand(Editor& ed);

}  // namespace tess
