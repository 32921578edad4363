#include "pc/scanner_card.h"

namespace pc {

struct ScannerCard::State {};

ScannerCard::ScannerCard(Machine&) : state_(std::make_unique<State>()) {}
ScannerCard::~ScannerCard() = default;
void ScannerCard::pressButton() {}

}  // namespace pc
