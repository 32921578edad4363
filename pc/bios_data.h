#pragma once
#include <cstdint>

// The BIOS data area at 0040:0000, the fields the programs and devices use.
//
//   offset  size  field
//   0008h   word  LPT1 base port (0: no port)
//   000Ah   word  LPT2 base port
//   0049h   byte  current video mode
//   004Ah   word  text columns
//   0063h   word  CRT controller base port (3B4h monochrome, 3D4h colour)
//   006Ch   dword timer ticks since midnight (about 18.2 a second)
//   0070h   byte  midnight flag: nonzero once the tick count ran over a day
//   0087h   byte  EGA information; bit 1 set: monochrome monitor attached
namespace pc::bda {

constexpr uint16_t lpt1Port = 0x0008;
constexpr uint16_t lpt2Port = 0x000A;
constexpr uint16_t videoMode = 0x0049;
constexpr uint16_t textColumns = 0x004A;
constexpr uint16_t crtControllerPort = 0x0063;
constexpr uint16_t tickCount = 0x006C;
constexpr uint16_t midnightFlag = 0x0070;
constexpr uint16_t egaInfo = 0x0087;

constexpr uint8_t egaInfoMonochrome = 0x02;

}  // namespace pc::bda
