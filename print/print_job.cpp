#include "print/print_job.h"

namespace tess {

std::vector<uint32_t> jobRowAddresses(const PrintJob& job) {
  std::vector<uint32_t> rows(job.rowCount > 0 ? static_cast<std::size_t>(job.rowCount) : 0);
  uint32_t segment = job.sourceAddress >> 16;
  uint32_t offset = job.sourceAddress & 0xFFFF;
  for (auto& row : rows) {
    row = (segment << 4) + offset;
    // A row offset that reaches the end of the bank's rows continues in the next bank.
    offset += static_cast<uint16_t>(job.rowStride);
    if (offset >= page::bytesPerBank) {
      offset -= page::bytesPerBank;
      segment += 0x1000;
    }
  }
  return rows;
}

}  // namespace tess
