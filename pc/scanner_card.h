#pragma once
#include <memory>

namespace pc {

class Machine;

// The hand scanner's interface card, fed by the host's scan source.
class ScannerCard {
 public:
  explicit ScannerCard(Machine& machine);
  ~ScannerCard();

  // The scanner's own button, pressed by the host: the hand starts down the document.
  void pressButton();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace pc
