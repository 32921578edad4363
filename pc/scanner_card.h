#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

namespace pc {

class Machine;

// The hand scanner's interface card (either kind, see pc/scanner_jumpers.h), fed by
// the host's scan source.
//
// Powered and armed, the card moves each line the scanner has read into memory
// through its DMA channel. A line comes in whole, line period after line period from
// the press of the scanner's button, at the machine's scan speed (on the machine's
// clock: lines that came in since the last access are moved when the program next
// touches the card or the DMA controller). At terminal count the card stops
// requesting until it is armed again; lines that come in meanwhile wait in its buffer
// (64 KiB; beyond that they are lost). A line holds the control byte's width: the
// head's pixels from the left, then zeros where the width is wider than the head.
// Switching the card off stops the hand and drops what is buffered; the next pass
// needs the button again and starts at the top of the document.
class ScannerCard {
 public:
  static constexpr std::size_t bufferBytes = 0x10000;

  explicit ScannerCard(Machine& machine);
  ~ScannerCard();

  // The scanner's own button, pressed by the host: the hand starts down the
  // document from its top. Does nothing while the card is off or the hand is still
  // on the document.
  void pressButton();

  bool installed() const;
  bool powered() const;
  bool handMoving() const;
  // The hand has reached the end of the document in this pass (it stays "moving"
  // until the program turns the card off).
  bool documentEnded() const;
  // Lines of this pass that the hand has passed so far.
  uint64_t linesScanned() const;
  // The scan width the control byte has selected, in pixels.
  int widthPixels() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace pc
