#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/text/glyph_table.h"

namespace tavix {

namespace {

// One character for each byte, in rows of 16, as the glyphs of code page 437 look. Printable
// ASCII is itself; the rows 00-1F and 80-FF hold the picture symbols, letters with accents, box
// lines and blocks.
constexpr std::array<std::string_view, 16> kRows = {
    " oo****.#o#oo***",   // 00: blank, faces, suits, bullet, circles, notes, sun
    "><|!PS-|^v><L-^v",   // 10: triangles, arrows, pilcrow, section
    " !\"#$%&'()*+,-./",  // 20
    "0123456789:;<=>?",   // 30
    "@ABCDEFGHIJKLMNO",   // 40
    "PQRSTUVWXYZ[\\]^_",  // 50
    "`abcdefghijklmno",   // 60
    "pqrstuvwxyz{|}~^",   // 70: ... tilde, house
    "CueaaaaceeeiiiAA",   // 80
    "EaAooouuyOUcLYPf",   // 90
    "aiounNao?--%%!<>",   // A0
    "::#|++++++|+++++",   // B0: shades, then box lines
    "++++-++++++++=++",   // C0
    "+++++++++++#::::",   // D0: box lines, then full and half blocks
    "aBGpSsutFTOd8fen",   // E0: Greek and mathematics
    "=+><()/~o..vn2# ",   // F0
};

constexpr bool EveryRowHoldsSixteen() {
  for (std::string_view row : kRows) {
    if (row.size() != 16) {
      return false;
    }
  }
  return true;
}
static_assert(EveryRowHoldsSixteen());

}  // namespace

char AsciiStandIn(std::uint8_t byte) {
  return kRows[byte >> 4][byte & 0x0F];
}

}  // namespace tavix
