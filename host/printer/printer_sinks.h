#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "pc/printer_sink.h"
#include "sys/result.h"

namespace host {

// Where a sink may report a "printer" event per job (the --trace file).
using PrinterTrace = std::function<void(std::string_view kind, std::string_view text)>;

// Builds what --lpt1/--lpt2 name:
//   virtual:DIR   the virtual printer, pages as PNG and PDF in DIR (made if missing,
//                 but not its parent)
//   |COMMAND      the stream piped to COMMAND, run by /bin/sh
//   offline, busy, paper-out   a printer that never takes a byte
//   none          null: no port at that BIOS address
//   anything else the name of a file that receives the raw stream
// paper ("letter", "a4", "legal") is the virtual printer's. The reason on a bad spec or
// a file that cannot be opened.
sys::Result<std::shared_ptr<pc::PrinterSink>> makePrinterSink(const std::string& spec,
                                                              const std::string& paper,
                                                              PrinterTrace trace = {});

}  // namespace host
