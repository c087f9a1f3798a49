/*
 * Builds the control sequences and glyphs of the colour menu for both themes. Esc and Run make the
 * small parts, StandardPieces and RedPieces join them into lines, and PiecesOf hands out the
 * finished set for a theme. The pieces have to agree in width: the lines of one box must end in
 * the same column once key, name and status are filled in. Changing a run length in one piece
 * therefore means changing the others of that theme.
 */
#include "menus/colour_menu_theme.h"

#include <cstddef>
#include <string_view>

namespace tavix::colour_menu {

namespace {

// Box and block glyphs as their code page 437 bytes.
constexpr char kThin = '\xC4';         // ─ 196
constexpr char kDouble = '\xCD';       // ═ 205
constexpr char kTopLeft = '\xDA';      // ┌ 218
constexpr char kTopRight = '\xBF';     // ┐ 191
constexpr char kBottomLeft = '\xC0';   // └ 192
constexpr char kBottomRight = '\xD9';  // ┘ 217
constexpr char kVertical = '\xB3';     // │ 179
constexpr char kLightShade = '\xB0';   // ░ 176
constexpr char kMediumShade = '\xB1';  // ▒ 177
constexpr char kUpperHalf = '\xDF';    // ▀ 223
constexpr char kLowerHalf = '\xDC';    // ▄ 220
constexpr char kFullBlock = '\xDB';    // █ 219

constexpr char kEscape = 27;

// Esc("[14C") is the control sequence written ESC[14C.
std::string Esc(std::string_view sequence) {
  // The conversion to std::string makes the plus join text; a char plus a string literal would be
  // pointer arithmetic.
  return kEscape + std::string(sequence);
}

// A glyph written `count` times.
std::string Run(char glyph, std::size_t count) {
  // Parentheses matter: with braces the two values would become a list of two characters.
  return std::string(count, glyph);
}

// The box is 49 columns wide, from 15 to 63. The top is 1 + 2 + 43 + 2 + 1, and a CD row is 7 for
// its start, 9 for the key, 24 for name, mark and star, 3 for the status and 6 for its end.
ThemePieces StandardPieces() {
  ThemePieces p;
  p.titleStart = Esc("[0;1m") + Esc("[22C") + Esc("[0;32m") + Run(kThin, 5) + Run(kDouble, 4) +
                 Esc("[0;1;32m") + kDouble + Esc("[0;1;36m");
  // Each sum has to begin with a string, as here: two leading char constants would be added as
  // numbers.
  p.titleEnd = Esc("[0;1;32m") + kDouble + kDouble + kThin + Esc("[0;32m") + Run(kThin, 4);
  p.boxTop = Esc("[14C") + Esc("[0;1m") + kTopLeft + Esc("[0;1;36m") + Run(kThin, 2) +
             Esc("[0;36m") + Run(kThin, 43) + Esc("[0;1;36m") + Run(kThin, 2) + Esc("[0;1m") +
             kTopRight;
  p.boxTopFill = Esc("[14C") + Esc("[0;1;36m") + kVertical + " " + Esc("[0;1m") +
                 Run(kLowerHalf, 44) + Esc("[0m") + kLowerHalf + " " + Esc("[0;1;36m") + kVertical;
  p.rowStart = Esc("[14C") + Esc("[0;36m") + kVertical + " " + Esc("[0;1m") + kLightShade +
               Esc("[0;1;47m") + "   " + Esc("[0;30;47m") + "[";
  // The 5 switches blinking on. Both marks must show the same number of columns, or Online rows
  // would be shifted against the others.
  p.onlineMark = Esc("[0;5;31;47m") + " ";
  p.otherMark = " ";
  p.rowEnd = "   " + Esc("[0;1;30m") + kFullBlock + " " + Esc("[0;36m") + kVertical;
  p.boxBottomFill = Esc("[14C") + Esc("[0;1;36m") + kVertical + " " + Esc("[0m") + kUpperHalf +
                    Esc("[0;1;30m") + Run(kUpperHalf, 44) + " " + Esc("[0;1;36m") + kVertical;
  p.boxBottom = Esc("[14C") + Esc("[0;1m") + kBottomLeft + Esc("[0;1;36m") + Run(kThin, 2) +
                Esc("[0;36m") + Run(kThin, 43) + Esc("[0;1;36m") + Run(kThin, 2) + Esc("[0;1m") +
                kBottomRight;
  return p;
}

// Besides the colours, the title starts one column further right and the box is two columns
// wider; ESC[1C before a right border leaves that column as it was.
ThemePieces RedPieces() {
  // The widths here add up to 51 columns, from 15 to 65: a CD row is 6 + 9 + 26 + 3 + 7, where the
  // 7 includes the column skipped by ESC[1C.
  ThemePieces p;
  p.titleStart = Esc("[0;1m") + Esc("[23C") + Esc("[0;31m") + Run(kThin, 5) + Run(kDouble, 4) +
                 Esc("[0;1;31m") + kDouble + Esc("[0;1;36m");
  p.titleEnd = Esc("[0;1;31m") + kDouble + kDouble + kThin + Esc("[0;31m") + Run(kThin, 4);
  p.boxTop = Esc("[14C") + Esc("[0m") + kTopLeft + Run(kThin, 7) + Esc("[1;36m") + Run(kThin, 38) +
             Esc("[0m") + Run(kThin, 4) + kTopRight;
  p.boxTopFill = Esc("[14C") + Esc("[0;1;36m") + kVertical + Esc("[0;1;31;41m") + kLightShade +
                 Run(kUpperHalf, 46) + kMediumShade + Esc("[1C") + Esc("[0;1;36m") + kVertical;
  // The left border sets no colour of its own and keeps the one that was set for the right border
  // of the line before.
  p.rowStart =
      Esc("[14C") + kVertical + Esc("[0;1;31;41m") + kLightShade + "   " + Esc("[0;1;41m") + "[";
  p.onlineMark = "   " + Esc("[0;1;5;41m");
  p.otherMark = "   ";
  p.rowEnd =
      Run(' ', 4) + Esc("[0;1;31;41m") + kMediumShade + Esc("[1C") + Esc("[0;1;36m") + kVertical;
  p.boxBottomFill = Esc("[14C") + kVertical + Esc("[0;1;31;41m") + kLightShade + Run(' ', 46) +
                    kMediumShade + Esc("[1C") + Esc("[0;1;36m") + kVertical;
  p.boxBottom = Esc("[14C") + Esc("[0m") + kBottomLeft + Run(kThin, 3) + Esc("[0;1;36m") +
                Run(kThin, 32) + Esc("[0m") + Run(kThin, 14) + kBottomRight;
  return p;
}

}  // namespace

// The background is set before the clearing because many terminals fill the cleared screen with
// the current one.
const std::string kClearScreenLine = Esc("[40m") + Esc("[2J") + Esc("[40m");
const std::string kPromptLine = Esc("[22C") + Esc("[0;1;36m") + Run(' ', 8) + "Please Pick A CD!";
// Moving left stops at the first column, so 255 gets there from anywhere on a narrower line.
const std::string kResetLine = Esc("[0m") + Esc("[255D");

// Each set is built once, on the first call, and lives until the program ends, so callers may keep
// the reference. A theme other than kRed gets the standard pieces.
const ThemePieces& PiecesOf(MenuTheme theme) {
  static const ThemePieces standard = StandardPieces();
  static const ThemePieces red = RedPieces();
  return theme == MenuTheme::kRed ? red : standard;
}

}  // namespace tavix::colour_menu
