/*
 * Starts the banner program in the browser: runWebProgram gets its description and the function to
 * run.
 */
#include "banner/banner.h"
#include "host/web/web_run.h"

int main(int argc, char** argv) {
  return host::web::runWebProgram(argc, argv,
                                  {"tessaron-banner", "shows the product banner",
                                   [](pc::Machine& m) { banner::bannerMain(m); }, false, true});
}
