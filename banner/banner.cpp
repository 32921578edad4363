#include "banner/banner.h"

#include "pc/machine.h"

namespace banner {

void bannerMain(pc::Machine& machine) { machine.exitProgram(0); }

}  // namespace banner
