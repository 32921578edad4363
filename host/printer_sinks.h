#pragma once
#include <memory>
#include <string>

#include "pc/printer_sink.h"

namespace host {

// Builds what --lpt1/--lpt2 name: "virtual:DIR", a file, "|command", "offline",
// "busy"; "none" gives null (no port). Throws std::runtime_error with a one-line
// reason on a bad spec.
std::shared_ptr<pc::PrinterSink> makePrinterSink(const std::string& spec, const std::string& paper);

}  // namespace host
