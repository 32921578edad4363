#include "pc/video.h"

#include "pc/machine.h"

namespace pc {

struct VideoCard::State {
  AdapterKind kind;
  uint8_t mode = 3;
  Frame last;
};

VideoCard::VideoCard(Machine&, AdapterKind kind) : state_(std::make_unique<State>()) { state_->kind = kind; }
VideoCard::~VideoCard() = default;
AdapterKind VideoCard::kind() const { return state_->kind; }
uint8_t VideoCard::biosMode() const { return state_->mode; }
void VideoCard::render(Frame& out) const { out = state_->last; }
const Frame& VideoCard::lastGraphicsFrame() const { return state_->last; }

}  // namespace pc
