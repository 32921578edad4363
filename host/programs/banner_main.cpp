#include "banner/banner.h"
#include "host/run/run.h"

int main(int argc, char** argv) {
  host::ProgramSpec spec{"tessaron-banner", "shows the product banner",
                         [](pc::Machine& m) { banner::bannerMain(m); }};
  spec.editorOptions = false;
  spec.holdLastFrame = true;
  spec.versionText = banner::versionText;
  return host::runProgram(argc, argv, spec);
}
