// The statically linked converter has no OCR engine of its own.
#include "convert/text_reader.h"

namespace convert {

bool textReaderBuiltIn() { return false; }

sys::Result<std::unique_ptr<TextReader>> makeTextReader(const std::string&) {
  return sys::fail("this converter reads no text");
}

}  // namespace convert
