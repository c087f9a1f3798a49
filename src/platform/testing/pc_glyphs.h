#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavix {

// What each byte looks like on the PC, written out independently of the program's own table:
// 20-FF as the Unicode consortium maps code page 437, 01-1F and 7F as the PC draws them, and 00
// as the blank the PC shows.
inline constexpr std::array<std::u32string_view, 16> kPcGlyphRows = {
    U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼",       // 00
    U"►◄↕‼¶§▬↨↑↓→←∟↔▲▼",       // 10
    U" !\"#$%&'()*+,-./",      // 20
    U"0123456789:;<=>?",       // 30
    U"@ABCDEFGHIJKLMNO",       // 40
    U"PQRSTUVWXYZ[\\]^_",      // 50
    U"`abcdefghijklmno",       // 60
    U"pqrstuvwxyz{|}~⌂",       // 70
    U"ÇüéâäàåçêëèïîìÄÅ",       // 80
    U"ÉæÆôöòûùÿÖÜ¢£¥₧ƒ",       // 90
    U"áíóúñÑªº¿⌐¬½¼¡«»",       // A0
    U"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐",       // B0
    U"└┴┬├─┼╞╟╚╔╩╦╠═╬╧",       // C0
    U"╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀",       // D0
    U"αßΓπΣσµτΦΘΩδ∞φε∩",       // E0
    U"≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0",  // F0: FF is the no-break space
};

constexpr bool EveryPcGlyphRowHoldsSixteen() {
  for (std::u32string_view row : kPcGlyphRows) {
    if (row.size() != 16) {
      return false;
    }
  }
  return true;
}
static_assert(EveryPcGlyphRowHoldsSixteen());

inline char32_t PcGlyph(std::uint8_t byte) {
  return kPcGlyphRows[byte >> 4][byte & 0x0F];
}

// The code point in UTF-8, as the reference's own encoder.
inline std::string Utf8Of(char32_t codePoint) {
  std::string bytes;
  if (codePoint < 0x80) {
    bytes += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    bytes += static_cast<char>(0xC0 | (codePoint >> 6));
    bytes += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    bytes += static_cast<char>(0xE0 | (codePoint >> 12));
    bytes += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
  return bytes;
}

}  // namespace tavix
