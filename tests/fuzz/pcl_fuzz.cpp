// The virtual printer's PCL side on arbitrary streams: the stream starts with a PCL
// reset (ESC E), so that what follows is read as PCL.
#include <cstddef>
#include <cstdint>

#include "host/printer/virtual_printer_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto paper = *host::vprint::paperNamed("letter");
  host::vprint::StreamInterpreter printer(paper, [](host::vprint::PageImage&&, auto) {});
  printer.feed(0x1B);
  printer.feed('E');
  for (size_t i = 0; i < size; ++i) printer.feed(data[i]);
  printer.endJob();
  return 0;
}
