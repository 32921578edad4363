#include "pc/scanner_card.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "pc/dma.h"
#include "pc/machine.h"
#include "pc/scanner_jumpers.h"

namespace pc {

namespace {

struct WidthCode {
  uint8_t code;
  int widthPixels;
};
// The same code can mean different widths on the two kinds: A0h is 1264 pixels on kind a and 840
// on kind b.
constexpr WidthCode widthCodesA[] = {{0xA0, 1264}, {0x10, 1024}, {0x20, 840}, {0x00, 512}, {0xB0, 424}};
constexpr WidthCode widthCodesB[] = {{0x80, 1264}, {0x00, 1024}, {0xA0, 840}, {0x10, 512}, {0xF0, 424}};
constexpr int defaultWidthPixels = 1264;

int widthForCode(ScannerInterface kind, uint8_t value) {
  // Only the high four bits select the width; a code not in the table gives the default of 1264.
  const uint8_t code = value & 0xF0;
  for (const WidthCode& w : kind == ScannerInterface::a ? widthCodesA : widthCodesB)
    if (w.code == code) return w.widthPixels;
  return defaultWidthPixels;
}

std::string hex(uint16_t port) {
  char text[8];
  std::snprintf(text, sizeof text, "%Xh", port);
  return text;
}

// Status bits of both kinds.
constexpr uint8_t statusChannel3 = 0x02;
constexpr uint8_t statusChannel1 = 0x08;
constexpr uint8_t statusReadingLine = 0x80;
constexpr uint8_t status200Dpi = 0x20;
constexpr uint8_t status100Dpi = 0x24;

}  // namespace

struct ScannerCard::State {
  Machine& machine;
  ScannerJumpers jumpers;
  std::shared_ptr<ScanSource> source;
  double linesPerSecond;
  bool installed = false;

  bool powered = false;
  bool armed = false;
  int widthPixels = defaultWidthPixels;

  // The current pass of the hand.
  bool moving = false;
  bool documentEnded = false;
  uint64_t passStartUs = 0;
  uint64_t linesRead = 0;
  uint64_t linesLost = 0;

  // Lines read and not yet taken by the DMA channel, from `head` on.
  std::vector<uint8_t> buffer;
  std::size_t head = 0;
  std::vector<uint8_t> sourceLine;

  explicit State(Machine& m)
      : machine(m),
        jumpers(m.config().scannerCard),
        source(m.config().scanSource),
        linesPerSecond(m.config().scanLinesPerSecond) {}

  // Written as a negation so that zero, negative and NaN rates all count as unbounded and never
  // reach the division below.
  bool unbounded() const { return !(linesPerSecond > 0); }
  uint64_t linePeriodUs() const { return static_cast<uint64_t>(1e6 / linesPerSecond); }
  std::size_t buffered() const { return buffer.size() - head; }

  // Reads the next line of the document into the buffer, as the card sends it: set
  // bits white, the head's pixels from the left, zeros past the head.
  bool readLine() {
    // Once the end is seen the source is not asked again until a new pass clears the flag, so the
    // end is traced once per pass. A null source counts as an ended document.
    if (documentEnded || !source || !source->nextLine(sourceLine)) {
      if (!documentEnded) {
        documentEnded = true;
        machine.trace("scan", "end of document after " + std::to_string(linesRead) + " lines");
      }
      return false;
    }
    ++linesRead;
    const int headPixels = source->widthPixels();
    // The line length follows the width the program set, not the source: 840 pixels give 105
    // bytes. A wider source is cut at the right, a narrower one padded with zeros.
    const std::size_t lineBytes = static_cast<std::size_t>(widthPixels / 8);
    const std::size_t at = buffer.size();
    buffer.resize(at + lineBytes);
    uint8_t* out = buffer.data() + at;
    // Whole bytes of the head that the source gave, then the edge bit by bit.
    const std::size_t whole =
        std::min({lineBytes, static_cast<std::size_t>(headPixels / 8), sourceLine.size()});
    const uint8_t* in = sourceLine.data();
    std::size_t i = 0;
    // Inverts eight bytes at a time; memcpy avoids any alignment demand, and the inversion does
    // not depend on byte order.
    for (; i + 8 <= whole; i += 8) {
      uint64_t word;
      std::memcpy(&word, in + i, 8);
      word = ~word;
      std::memcpy(out + i, &word, 8);
    }
    for (; i < whole; ++i) out[i] = static_cast<uint8_t>(~in[i]);
    for (; i < lineBytes; ++i) {
      const int firstPixel = static_cast<int>(i) * 8;
      uint8_t card = 0;
      if (firstPixel < headPixels) {
        // Bytes missing from a short source line count as no ink, so they come out white within
        // the head.
        const uint8_t ink = i < sourceLine.size() ? sourceLine[i] : 0;
        const int inHead = std::min(8, headPixels - firstPixel);
        // Keeps the pixels under the head: with 420 head pixels, byte 52 starts at pixel 416,
        // inHead is 4 and the mask is F0h.
        const uint8_t headMask = static_cast<uint8_t>(0xFF00u >> inHead);
        card = static_cast<uint8_t>(~ink & headMask);
      }
      out[i] = card;
    }
    return true;
  }

  // Moves buffered bytes into memory while the channel takes them.
  void deliver() {
    DmaController& dma = machine.dma();
    while (armed && buffered()) {
      DmaController::Transfer t = dma.deviceWrite(jumpers.dmaChannel, buffer.data() + head, buffered());
      head += t.accepted;
      if (t.terminalCount) armed = false;
      // A channel that takes nothing ends the loop, which would otherwise spin with the card still
      // armed.
      if (!t.accepted) break;
    }
    // An emptied buffer restarts at 0. Otherwise taken bytes are erased only once head reaches
    // bufferBytes, so the remainder is not moved on every transfer.
    if (head == buffer.size()) {
      buffer.clear();
      head = 0;
    } else if (head >= bufferBytes) {
      buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(head));
      head = 0;
    }
  }

  // Brings the card up to the clock; returns whether it is requesting DMA.
  bool catchUp() {
    if (powered && moving) {
      if (unbounded()) {
        // As fast as the channel takes them: lines enough for what the channel has
        // left of its count, moved in one go.
        DmaController& dma = machine.dma();
        while (armed && dma.accepting(jumpers.dmaChannel)) {
          // The DMA count is one less than the bytes left: 104 stands for 105 bytes, one line of
          // 840 pixels.
          const std::size_t wanted =
              std::min<std::size_t>(dma.currentCount(jumpers.dmaChannel) + 1u, bufferBytes);
          while (buffered() < wanted && readLine()) {
          }
          if (!buffered()) break;
          deliver();
        }
      } else {
        const uint64_t elapsed = machine.clock().nowUs() - passStartUs;
        // Counted from the start of the pass, so rounding does not add up: 50000 us at 200 lines
        // per second make 10 lines due.
        const uint64_t due = static_cast<uint64_t>(static_cast<double>(elapsed) * linesPerSecond / 1e6);
        const std::size_t lineBytes = static_cast<std::size_t>(widthPixels / 8);
        while (linesRead < due && !documentEnded) {
          // Delivering first frees what room the channel allows before the buffer is judged full.
          deliver();
          if (buffered() + lineBytes > bufferBytes) {
            // What passes under the head while the buffer is full is lost, unread.
            linesLost += due - linesRead;
            // Lost lines count as read, so the next call does not try them again: with 24 read and
            // 30 due, 6 are lost and linesRead becomes 30.
            linesRead = due;
            break;
          }
          readLine();
        }
        if (linesLost) {
          machine.trace("scan", std::to_string(linesLost) + " lines lost, the card's buffer was full");
          linesLost = 0;
        }
      }
    }
    // Also sends bytes that were buffered before the card was armed.
    deliver();
    return armed && buffered();
  }

  // Drops the buffered bytes and ends the pass, so a new button press is needed after power
  // returns. The width stays as set.
  void powerOff() {
    if (moving) machine.trace("scan", "stopped after " + std::to_string(linesRead) + " lines");
    powered = false;
    armed = false;
    moving = false;
    buffer.clear();
    head = 0;
  }

  void setPower(uint8_t value) {
    if (value & 1)
      powered = true;
    else
      powerOff();
  }

  void arm() {
    if (powered) armed = true;
  }

  uint8_t status() const {
    if (!powered) return 0xFF;
    uint8_t value = jumpers.dmaChannel == 3 ? statusChannel3 : statusChannel1;
    if (jumpers.kind == ScannerInterface::b) {
      const int dpi = source ? source->dpi() : 300;
      if (dpi <= 100)
        value |= status100Dpi;
      else if (dpi <= 200)
        value |= status200Dpi;
      // The readout takes the first eighth of each line period.
      if (moving && !documentEnded && !unbounded()) {
        // At 200 lines per second the period is 5000 us and the bit is set for the first 625. The
        // minimum of 1 prevents a modulo by zero at rates above a million.
        const uint64_t period = std::max<uint64_t>(linePeriodUs(), 1);
        if ((machine.clock().nowUs() - passStartUs) % period < period / 8) value |= statusReadingLine;
      }
    }
    return value;
  }

  uint8_t readA(uint16_t reg) {
    catchUp();
    return reg == 2 ? status() : 0xFF;
  }

  void writeA(uint16_t reg, uint8_t value) {
    // Lines that passed before this write are read at the old width; the second catchUp lets the
    // new state act at once.
    catchUp();
    if (reg == 0)
      widthPixels = widthForCode(ScannerInterface::a, value);
    else if (reg == 1)
      setPower(value);
    else if (reg == 2)
      arm();
    catchUp();
  }

  uint8_t readB(uint16_t reg) {
    catchUp();
    return reg == 1 ? status() : 0xFF;
  }

  void writeB(uint16_t port, uint8_t value) {
    catchUp();
    // Compares whole port numbers, since the control and arm ports come from helper functions and
    // not from fixed offsets here.
    if (port == scannerControlPortB(jumpers.base)) {
      // One byte carries both settings: A1h selects 840 pixels with power on, A0h the same width
      // with power off.
      widthPixels = widthForCode(ScannerInterface::b, value);
      setPower(value);
    } else if (port == scannerArmPortB(jumpers.base)) {
      arm();
    }
    catchUp();
  }

  void attach() {
    const uint16_t base = jumpers.base;
    std::vector<uint16_t> ports;
    if (jumpers.kind == ScannerInterface::a)
      ports = {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2)};
    else
      ports = {base, static_cast<uint16_t>(base + 1), scannerControlPortB(base), scannerArmPortB(base)};
    PortBus& bus = machine.ports();
    // All ports are checked before the first is attached, so a conflict throws with the bus
    // unchanged.
    for (uint16_t p : ports)
      if (bus.claimed(p)) throw std::invalid_argument("scanner card: port " + hex(p) + " is taken");
    for (uint16_t p : ports) {
      if (jumpers.kind == ScannerInterface::a)
        bus.attach(
            p, [this, base](uint16_t q) { return readA(static_cast<uint16_t>(q - base)); },
            [this, base](uint16_t q, uint8_t v) { writeA(static_cast<uint16_t>(q - base), v); });
      else
        bus.attach(
            p, [this, base](uint16_t q) { return readB(static_cast<uint16_t>(q - base)); },
            [this](uint16_t q, uint8_t v) { writeB(q, v); });
    }
    // The callback's result tells the controller whether bytes are waiting. It captures this, so
    // the State must stay at its address, as it does behind the unique_ptr.
    machine.dma().attachDevice(jumpers.dmaChannel, [this] { return catchUp(); });
    installed = true;
  }
};

ScannerCard::ScannerCard(Machine& machine) : state_(std::make_unique<State>(machine)) {
  // Without the card the State still exists, so the accessors work, but no port or DMA channel is
  // attached.
  if (!machine.config().scannerInstalled) return;
  const uint8_t channel = state_->jumpers.dmaChannel;
  if (channel != 1 && channel != 3)
    throw std::invalid_argument("scanner card: DMA channel " + std::to_string(channel) + " (1 or 3)");
  state_->attach();
}

ScannerCard::~ScannerCard() = default;

void ScannerCard::pressButton() {
  State& s = *state_;
  if (!s.installed) return;
  // Settles the old pass first, so that documentEnded is current when it is tested below.
  s.catchUp();
  if (!s.powered) {
    s.machine.trace("scan", "button: the scanner is off");
    return;
  }
  // A press during a running pass is ignored; moving stays true after the document ends, so the
  // second test is what allows another pass.
  if (s.moving && !s.documentEnded) return;
  if (!s.source) {
    s.machine.trace("scan", "button: no document under the scanner");
    return;
  }
  s.source->rewind();
  s.moving = true;
  s.documentEnded = false;
  s.passStartUs = s.machine.clock().nowUs();
  s.linesRead = 0;
  s.machine.trace("scan", "button");
  s.catchUp();
}

bool ScannerCard::installed() const { return state_->installed; }
bool ScannerCard::powered() const { return state_->powered; }
bool ScannerCard::handMoving() const { return state_->moving; }
bool ScannerCard::documentEnded() const { return state_->documentEnded; }
uint64_t ScannerCard::linesScanned() const { return state_->linesRead; }
int ScannerCard::widthPixels() const { return state_->widthPixels; }

}  // namespace pc
