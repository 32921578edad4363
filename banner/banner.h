#pragma once

namespace pc {
class Machine;
}

namespace banner {

// The banner program's entry; ends through DOS function 4Ch (pc::ProgramExit).
void bannerMain(pc::Machine& machine);

}  // namespace banner
