#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tavix {

// PC scan codes: the second code of an extended key.
inline constexpr std::uint8_t kCtrl2 = 3;  // what the PC gives for NUL (Ctrl-2, Ctrl-@)
inline constexpr std::uint8_t kHome = 71;
inline constexpr std::uint8_t kUp = 72;
inline constexpr std::uint8_t kPageUp = 73;
inline constexpr std::uint8_t kLeft = 75;
inline constexpr std::uint8_t kRight = 77;
inline constexpr std::uint8_t kEnd = 79;
inline constexpr std::uint8_t kDown = 80;
inline constexpr std::uint8_t kPageDown = 81;
inline constexpr std::uint8_t kInsert = 82;
inline constexpr std::uint8_t kDel = 83;
inline constexpr std::uint8_t kAlt1 = 120;
inline constexpr std::uint8_t kAlt0 = 129;

// The shift key held with a function key; the PC gives each its own run of codes.
enum class Modifier : std::uint8_t { kNone, kShift, kCtrl, kAlt };

// F1-F10 and F11-F12 lie in two separate runs of scan codes, each with its shifted variants.
constexpr std::uint8_t FunctionKey(int number, Modifier modifier) {
  constexpr std::array<int, 4> kFirstOfTen = {59, 84, 94, 104};
  constexpr std::array<int, 4> kFirstOfTwo = {133, 135, 137, 139};
  const auto variant = static_cast<std::size_t>(modifier);
  const int code =
      number <= 10 ? kFirstOfTen[variant] + number - 1 : kFirstOfTwo[variant] + number - 11;
  return static_cast<std::uint8_t>(code);
}

}  // namespace tavix
