#pragma once

#include <string>

#include "menus/menu_theme.h"

namespace tavix {

// The bytes of main.clr: code page 437 glyphs and ANSI control sequences, as a caller's
// terminal receives them. The one place that knows how the two themes look.
namespace colour_menu {

// Lines both themes share: clear the screen (H1), the prompt (F3), reset and back to column 1
// (F4).
extern const std::string kClearScreenLine;
extern const std::string kPromptLine;
extern const std::string kResetLine;

// The lines and pieces of one theme. A CD row is rowStart, key, key pad text, name, the status
// mark (onlineMark or otherMark), name pad text, status and rowEnd.
struct ThemePieces {
  std::string titleStart;  // H2 before the BBS name
  std::string titleEnd;    // H2 after it
  std::string boxTop;      // H3
  std::string boxTopFill;  // H4
  std::string rowStart;
  std::string onlineMark;  // makes an Online CD's status blink
  std::string otherMark;   // Offline or Request
  std::string rowEnd;
  std::string boxBottomFill;  // F1
  std::string boxBottom;      // F2
};

const ThemePieces& PiecesOf(MenuTheme theme);

}  // namespace colour_menu

}  // namespace tavix
