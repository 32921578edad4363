#pragma once
#include <array>
#include <cstdint>

#include "pc/memory.h"
#include "print/print_job.h"
#include "print/printer_output.h"

namespace tess {

struct Editor;

// One LaserJet size: the menu label, the resolution text of ESC * t, the bytes in an
// 8-inch raster row, and whether the image is enlarged one and a half times.
struct LaserSize {
  const char* label;
  const char* resolution;
  uint16_t rowBytes;
  bool enlarged;
};

extern const std::array<LaserSize, 5> LaserSizes;

// Prints a PageBuffer rectangle as one page of PCL raster graphics; job.density is
// the size 1 to 5 and job.pins is not used. Result as printDotMatrix.
int16_t printLaserJet(Editor& ed, const PrintJob& job);

// Whether a job's size is one of the list and its rectangle not empty.
bool laserJetJobValid(const PrintJob& job);
// The bytes of such a job (a reset, the raster rows, the end of graphics and a reset)
// from the rectangle in memory, to any output; nothing for a job that is not valid.
void makeLaserJetJob(const pc::Memory& memory, const PrintJob& job, PrinterOutput& output);

}  // namespace tess
