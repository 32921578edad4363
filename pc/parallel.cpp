#include "pc/parallel.h"

namespace pc {

struct ParallelPorts::State {};

ParallelPorts::ParallelPorts(Machine&) : state_(std::make_unique<State>()) {}
ParallelPorts::~ParallelPorts() = default;

}  // namespace pc
