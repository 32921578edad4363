#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "print/printer_output.h"
#include "print/real_size.h"

// The band lines of a dot-matrix job, shared by the ESC * output and the real-size
// resampling.
namespace tess {

struct BandLines {
  int16_t pins = 0;
  int16_t density = 0;
  uint8_t mode = 0;
  uint16_t columns = 0;  // N: dots in a graphics line
  int16_t alignment = 0;
  // Column bytes of the band (9 pins: slot 0) or of the group of three bands, L each
  // before placement; bit 7 is the top row.
  std::array<std::vector<uint8_t>, 3> slots;
  std::array<std::vector<uint8_t>, 3> placed;  // the slots placed in N-byte lines
  PrinterOutput* output = nullptr;
  std::vector<uint8_t> out;  // the bytes of one graphics line and its spacing
  uint16_t realSizeRow = 0;  // where the real-size sizes are in their vertical pattern

  void send() { output->write(out.data(), out.size()); }
};

// count data bytes placed in an N-byte line by the margin rule of the alignment; a
// longer line is cut at N.
void placeLine(const uint8_t* data, std::size_t count, uint16_t columns, int16_t alignment, uint8_t* line);

// byte -> the bits of byte where mask is set, packed from bit 7 down.
std::array<uint8_t, 256> pinSelection(uint8_t mask);

void appendGraphicsHeader(std::vector<uint8_t>& out, uint8_t mode, uint16_t columns);

// Resamples the band (9 pins) or group (24 pins), sends it with its line spacing and
// advances the vertical pattern.
void printRealSizeBand(BandLines& band);

}  // namespace tess
