/*
 * Turns a screen buffer into terminal text: each cell becomes a full SGR sequence and its glyph,
 * and each row ends with a colour reset and a newline.
 */
#include "tools/title_picture/ansi_screen.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/text/cp437.h"

namespace tavix {

namespace {

// The PC orders its colour bits blue-green-red, ANSI red-green-blue.
constexpr std::array<int, 8> kAnsiColour = {0, 4, 2, 6, 1, 5, 3, 7};

std::string Sgr(std::uint8_t attribute) {
  const std::size_t foreground = attribute & 0x0F;
  const std::size_t background = (attribute >> 4) & 0x07;
  const int foregroundBase = foreground < 8 ? 30 : 90;
  // The leading 0 drops a blink left on by the previous cell. Attribute 0x9E gives 90 + 3 = 93, 40
  // + 4 = 44, then the blink suffix.
  std::string sgr = "\x1b[0;" + std::to_string(foregroundBase + kAnsiColour[foreground & 7]) + ";" +
                    std::to_string(40 + kAnsiColour[background]);
  if ((attribute & 0x80) != 0) {
    sgr += ";5";
  }
  return sgr + "m";
}

}  // namespace

std::string AnsiScreen(const ScreenBuffer& screen) {
  std::string out;
  for (int row = 1; row <= ScreenBuffer::kRows; ++row) {
    for (int column = 1; column <= ScreenBuffer::kColumns; ++column) {
      const Cell& cell = screen.At(column, row);
      out += Sgr(cell.attribute);
      AppendCp437Glyph(cell.character, out);
    }
    out += "\x1b[0m\n";
  }
  return out;
}

}  // namespace tavix
