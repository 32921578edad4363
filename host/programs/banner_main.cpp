#include "banner/banner.h"
#include "host/run.h"

int main(int argc, char** argv) {
  return host::runProgram(argc, argv,
                          {"tessaron-banner", "shows the product banner",
                           [](pc::Machine& m) { banner::bannerMain(m); }, false, true});
}
