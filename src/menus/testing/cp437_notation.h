#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavix {

// Generated-file bytes written the way the file layouts are tabled: "ESC" stands for byte 27 and
// each box or block glyph (─ ═ ┌ ┐ └ ┘ │ ░ ▒ ▓ ▀ ▄ █) for its code page 437 byte; everything
// else is ASCII. Kept apart from the code under test, so an expected file is typed straight
// from the table.
std::string Cp437Bytes(std::string_view notation);

// The notation `piece` written `count` times: Times("─", 43).
std::string Times(std::string_view piece, std::size_t count);

}  // namespace tavix
