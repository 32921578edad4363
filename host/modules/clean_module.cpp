// The converter's page cleaning on Leptonica as a module of its own (see
// host/modules/modules.h), for --open's --deskew and --despeckle.
#include <exception>

#include "convert/doc_tools.h"
#include "host/modules/modules.h"

extern "C" __attribute__((visibility("default"))) bool tessaronCleanPage(formats::Picture& page, bool deskew,
                                                                        int despeckle, double& angle,
                                                                        std::string& error) {
  // Nothing thrown may cross into the program, which has a C++ runtime of its own.
  try {
    convert::DocOptions doc;
    doc.deskew = deskew;
    doc.despeckle = despeckle;
    const sys::Result<std::optional<double>> cleaned = convert::clean(page, doc);
    if (!cleaned) {
      error = cleaned.error();
      return false;
    }
    angle = cleaned->value_or(0.0);
    return true;
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
}

[[maybe_unused]] constexpr host::CleanPageEntry checkedEntry = &tessaronCleanPage;
