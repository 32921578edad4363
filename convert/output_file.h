#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "formats/byte_io.h"
#include "sys/replace_file.h"

namespace convert {

using sys::Replace;

// Writes the bytes to `path` ("-": standard output) through a temporary file beside
// it that is renamed into place when complete, so that no half-written file ever
// stands under the name. With Replace::keep an existing file is left alone and an
// error reported.
sys::Status writeOutputFile(const std::string& path, const std::vector<uint8_t>& bytes, Replace replace);

// The same for what `encode` writes into its sink, which goes to the temporary file
// as it comes: the file's bytes are never all in memory at once. When `encode` fails,
// nothing is left behind (and nothing reaches standard output).
sys::Status writeOutputFile(const std::string& path,
                            const std::function<sys::Status(tess::ByteSink&)>& encode, Replace replace);

}  // namespace convert
