// The converter's page cleaning on Leptonica as a module of its own (see
// host/modules/modules.h), for --open's --deskew, --despeckle and --stitch.
#include <exception>

#include "convert/doc_tools.h"
#include "convert/stitch.h"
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

extern "C" __attribute__((visibility("default"))) bool tessaronStitch(const std::vector<formats::Picture>& strips,
                                                                     const std::vector<std::string>& names, bool down,
                                                                     formats::Picture& out, std::string& error) {
  try {
    convert::StitchOptions options;
    options.on = true;
    options.down = down;
    sys::Result<convert::Stitched> stitched = convert::stitchStrips(strips, names, options);
    if (!stitched) {
      error = stitched.error();
      return false;
    }
    out = std::move(stitched->picture);
    return true;
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
}

[[maybe_unused]] constexpr host::CleanPageEntry checkedEntry = &tessaronCleanPage;
[[maybe_unused]] constexpr host::StitchEntry checkedStitchEntry = &tessaronStitch;
