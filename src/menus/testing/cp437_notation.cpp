/*
 * Turns readable layout notation into code page 437 bytes by matching table entries at the front
 * of the text and copying plain ASCII through.
 */
#include "menus/testing/cp437_notation.h"

#include <stdexcept>
#include <utility>

namespace tavix {

namespace {

constexpr std::pair<std::string_view, char> kGlyphs[] = {
    {"ESC", 27},   {"─", '\xC4'}, {"═", '\xCD'}, {"┌", '\xDA'}, {"┐", '\xBF'},
    {"└", '\xC0'}, {"┘", '\xD9'}, {"│", '\xB3'}, {"░", '\xB0'}, {"▒", '\xB1'},
    {"▓", '\xB2'}, {"▀", '\xDF'}, {"▄", '\xDC'}, {"█", '\xDB'},
};

}  // namespace

std::string Cp437Bytes(std::string_view notation) {
  std::string bytes;
  while (!notation.empty()) {
    bool matched = false;
    for (const auto& [written, byte] : kGlyphs) {
      // No table entry is the beginning of another, so the order of the table does not matter.
      if (notation.starts_with(written)) {
        bytes.push_back(byte);
        notation.remove_prefix(written.size());
        matched = true;
        break;
      }
    }
    if (matched) {
      continue;
    }
    // A UTF-8 byte that no entry matched belongs to a glyph missing from the table. The cast is
    // needed because char may be signed.
    if (static_cast<unsigned char>(notation.front()) >= 0x80) {
      throw std::invalid_argument("no code page 437 byte for this glyph");
    }
    bytes.push_back(notation.front());
    notation.remove_prefix(1);
  }
  return bytes;
}

std::string Times(std::string_view piece, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    text += piece;
  }
  return text;
}

}  // namespace tavix
