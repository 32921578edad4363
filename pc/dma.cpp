#include "pc/dma.h"

namespace pc {

struct DmaController::State {};

DmaController::DmaController(Machine&) : state_(std::make_unique<State>()) {}
DmaController::~DmaController() = default;

}  // namespace pc
