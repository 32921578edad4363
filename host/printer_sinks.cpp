#include "host/printer_sinks.h"

namespace host {

std::shared_ptr<pc::PrinterSink> makePrinterSink(const std::string&, const std::string&) { return nullptr; }

}  // namespace host
