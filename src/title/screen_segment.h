#pragma once

#include <cstdint>

namespace tavix {

inline constexpr std::uint16_t kMonochromeScreenSegment = 0xB000;
inline constexpr std::uint16_t kColourScreenSegment = 0xB800;

// What the BIOS equipment byte reads on this platform: one floppy drive and a colour adapter in
// 80 x 25 (bits 4-5 = 10).
inline constexpr std::uint8_t kEquipmentByte = 0x21;

// The segment of text screen memory: the monochrome adapter's when the equipment byte reports
// 80 x 25 monochrome (bits 4 and 5 both set), the colour adapter's otherwise.
constexpr std::uint16_t ScreenSegmentFor(std::uint8_t equipmentByte) {
  constexpr std::uint8_t kMonochromeVideoBits = 0x30;
  return (equipmentByte & kMonochromeVideoBits) == kMonochromeVideoBits ? kMonochromeScreenSegment
                                                                        : kColourScreenSegment;
}

}  // namespace tavix
