#pragma once
#include <cstddef>
#include <cstdint>

namespace tess {

// Where a printer driver's bytes go, one piece at a time (a command, a band, a raster
// row): the editor's port protocol (PortOutput), or another program's own consumer.
class PrinterOutput {
 public:
  virtual ~PrinterOutput() = default;
  virtual void write(const uint8_t* bytes, std::size_t count) = 0;
  // True once the job has been given up: the driver makes no further piece.
  virtual bool stopped() const { return false; }
};

}  // namespace tess
