#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace tavix {

// How typed bytes from 0x80 up are read: as UTF-8, or one byte to a character through a table
// made from the terminal's charset. A byte that is no character of the charset is taken as its
// code page 437 character; a character that code page 437 lacks cannot be typed.
struct TypedCharset {
  static constexpr std::uint16_t kUntypable = 0x100;
  // For a single-byte charset: the code page 437 byte (or kUntypable) of each byte 0x80-0xFF.
  using HighBytes = std::array<std::uint16_t, 128>;

  std::optional<HighBytes> singleByte;  // none: UTF-8

  static TypedCharset Utf8() { return {}; }
  static TypedCharset SingleByte(const HighBytes& highBytes) { return {highBytes}; }
};

}  // namespace tavix
