#pragma once
#include <array>
#include <cstdint>

#include "pc/memory.h"
#include "print/print_job.h"
#include "print/printer_output.h"

namespace tess {

struct Editor;

// One entry of a dot-matrix density list: the menu label, the ESC * mode and the
// number of dots in one 8-inch graphics line.
struct DotMatrixDensity {
  const char* label;
  uint8_t mode;
  uint16_t columns;
};

extern const std::array<DotMatrixDensity, 11> DensityTable9;
extern const std::array<DotMatrixDensity, 8> DensityTable24;

// Prints a PageBuffer rectangle on an Epson 9-pin (pins 0) or 24-pin (pins 1)
// printer with ESC * bit-image lines. Result: -1 when every byte was sent, otherwise
// the printer status byte that stopped the job. No reset or form feed is sent: the
// paper stays where the last band left it.
int16_t printDotMatrix(Editor& ed, const PrintJob& job);

// Whether a job's density and size can be printed: a density of the printer's list
// and a rectangle that is not empty.
bool dotMatrixJobValid(const PrintJob& job);
// The bytes of such a job, from the rectangle in memory, to any output; nothing for
// a job that is not valid. printDotMatrix sends them through the port.
void makeDotMatrixJob(const pc::Memory& memory, const PrintJob& job, PrinterOutput& output);

}  // namespace tess
