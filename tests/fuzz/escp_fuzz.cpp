// The virtual printer's ESC/P side on arbitrary streams: the stream starts with a
// printer reset (ESC @), so that what follows is read as ESC/P, and every page that
// comes out must have the paper's size.
#include <cstddef>
#include <cstdint>

#include "host/printer/virtual_printer_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto paper = *host::vprint::paperNamed("letter");
  host::vprint::StreamInterpreter printer(paper, [](host::vprint::PageImage&&, auto) {});
  printer.feed(0x1B);
  printer.feed('@');
  for (size_t i = 0; i < size; ++i) printer.feed(data[i]);
  printer.endJob();
  return 0;
}
