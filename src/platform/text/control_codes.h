#pragma once

#include <cstdint>

namespace tavix {

// The control bytes the console, the displays and the key decoder give a meaning of their own.
inline constexpr std::uint8_t kBell = 7;
inline constexpr std::uint8_t kBackspace = 8;
inline constexpr std::uint8_t kLineFeed = 10;
inline constexpr std::uint8_t kCarriageReturn = 13;
inline constexpr std::uint8_t kEscape = 27;

}  // namespace tavix
