#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tavix {

// Code page 437, the PC's character set, against Unicode. Every byte has a glyph, the control
// codes included (ESC shows as an arrow), so no byte of a file can act on a terminal.
char32_t Cp437ToUnicode(std::uint8_t byte);
// Appends the byte's glyph in UTF-8.
void AppendCp437Glyph(std::uint8_t byte, std::string& out);
// The byte for a typed character from 32 up; nothing when code page 437 lacks it.
std::optional<std::uint8_t> Cp437FromUnicode(char32_t codePoint);

}  // namespace tavix
