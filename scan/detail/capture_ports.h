#pragma once
// Ports of the first 8237 DMA controller as the capture programs them, used only
// inside the capture.
#include <cstdint>

namespace tess {

struct Editor;

namespace dma {
constexpr uint16_t status = 0x08;      // bits 0-3: channel reached terminal count (cleared by the read)
constexpr uint16_t request = 0x09;     // channel in bits 0-1, bit 2 clear: no request
constexpr uint16_t singleMask = 0x0A;  // channel in bits 0-1, bit 2 set: masked
constexpr uint16_t mode = 0x0B;
constexpr uint16_t clearFlipFlop = 0x0C;
constexpr uint8_t maskOn = 0x04;
// Single transfer, address increment, no auto-initialise, device to memory.
constexpr uint8_t modeSingleWrite = 0x44;
constexpr uint16_t addressPort(uint8_t channel) { return static_cast<uint16_t>(2 * channel); }
constexpr uint16_t countPort(uint8_t channel) { return static_cast<uint16_t>(2 * channel + 1); }
}  // namespace dma

// A write to the POST diagnostic port takes one bus cycle and does nothing else: the
// usual pause between consecutive writes to the DMA controller and the card.
constexpr uint16_t ioDelayPort = 0x80;
void ioDelay(Editor& ed);

}  // namespace tess
