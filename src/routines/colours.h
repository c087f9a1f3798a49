#pragma once

#include <cstdint>

namespace tavix::colour {

// The values the program passes to SetForeground; each shows on the normal background.
inline constexpr std::uint8_t kLightBlue = 9;
inline constexpr std::uint8_t kLightGreen = 10;
inline constexpr std::uint8_t kYellow = 14;
inline constexpr std::uint8_t kWhite = 15;
inline constexpr std::uint8_t kBlinkingLightRed = 140;

}  // namespace tavix::colour
