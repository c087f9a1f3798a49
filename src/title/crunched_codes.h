#pragma once

#include <cstdint>

namespace tavix::crunched_code {

// The codes of the crunched screen format; a byte from kFirstCharacter on is a character.
inline constexpr std::uint8_t kLastForeground = 15;
inline constexpr std::uint8_t kFirstBackground = 16;
inline constexpr std::uint8_t kLastBackground = 23;
inline constexpr std::uint8_t kNextRow = 24;
inline constexpr std::uint8_t kSpaceRun = 25;
inline constexpr std::uint8_t kCharacterRun = 26;
inline constexpr std::uint8_t kBlinkToggle = 27;
inline constexpr std::uint8_t kFirstCharacter = 32;

}  // namespace tavix::crunched_code
