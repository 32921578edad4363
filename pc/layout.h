#pragma once
#include <cstdint>

// Where things live in the emulated address space.
//
//   0000:0000  interrupt vectors
//   0040:0000  BIOS data area
//   0080:0000  the program segment prefix (command tail at PSP:0080h)
//   0090:0000  the program's code (not emulated; the area is reserved)
//   1000:0000  the program's data segment: buffers the program hands to services
//   2000:0000  first free paragraph: the DOS memory arena, up to A000:0000
//   A000/B000/B800  video memory
//   F000:0000  ROM BIOS (the 8 x 8 character table at F000:FA6E)
namespace pc::layout {

constexpr uint16_t biosDataSegment = 0x0040;
constexpr uint16_t pspSegment = 0x0080;
constexpr uint16_t programDataSegment = 0x1000;
constexpr uint16_t firstFreeSegment = 0x2000;
constexpr uint16_t memoryTopSegment = 0xA000;  // 640 KiB
constexpr uint16_t romSegment = 0xF000;

}  // namespace pc::layout
