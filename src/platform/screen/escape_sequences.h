#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/screen/terminal_capabilities.h"

namespace tavix {

// Every escape sequence the program sends to a terminal, and the builders of the numbered ones.

// Control Sequence Introducer: ESC [.
inline constexpr std::string_view kCsi = "\x1b[";

// The final bytes of the numbered control sequences.
inline constexpr char kCursorUp = 'A';         // CUU
inline constexpr char kCursorDown = 'B';       // CUD
inline constexpr char kCursorForward = 'C';    // CUF
inline constexpr char kCursorBackward = 'D';   // CUB
inline constexpr char kCursorToColumn = 'G';   // CHA
inline constexpr char kInsertLines = 'L';      // IL
inline constexpr char kRepeatCharacter = 'b';  // REP
inline constexpr char kSelectRendition = 'm';  // SGR
inline constexpr char kParameterSeparator = ';';

inline constexpr std::string_view kAutowrapOff = "\x1b[?7l";   // DECAWM
inline constexpr std::string_view kCursorShown = "\x1b[?25h";  // DECTCEM
inline constexpr std::string_view kEraseDisplay = "\x1b[2J";   // ED
// Back to the terminal's own colours, bold and blink off.
inline constexpr std::string_view kSgrReset = "\x1b[0m";
// Normal colours, line wrap and a visible cursor, for whatever runs in the terminal next.
inline constexpr std::string_view kShellModes = "\x1b[0m\x1b[?7h\x1b[?25h";
inline constexpr std::string_view kAutowrapOn = "\x1b[?7h";  // DECAWM
// kShellModes as far as the terminal has them: autowrap and the cursor only where the display
// may have switched them.
std::string ShellModesFor(const TerminalCapabilities& capabilities);

// A control sequence with one number: ESC [ n final, where 1 is left out as the default.
std::string Csi(int count, char final);
// CUP ESC [ row ; column H, with the defaults left out.
std::string CursorPosition(int column, int row);

// An escape sequence as UTF-16, for a console that takes wide text.
template <std::size_t N>
struct WideEscape {
  std::array<wchar_t, N> text{};

  constexpr explicit WideEscape(std::string_view narrow) {
    for (std::size_t i = 0; i < N; ++i) {
      text[i] = static_cast<wchar_t>(narrow[i]);
    }
  }
  constexpr std::wstring_view View() const { return {text.data(), N}; }
};

inline constexpr WideEscape<kShellModes.size()> kWideShellModes{kShellModes};

// Cursor forward two columns: a console that only stores it writes four cells instead.
inline constexpr std::string_view kCursorForwardTwo = "\x1b[2C";
inline constexpr WideEscape<kCursorForwardTwo.size()> kWideCursorForwardTwo{kCursorForwardTwo};

}  // namespace tavix
