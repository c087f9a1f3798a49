#include "platform/windows/windows_virtual_terminal.h"

#include <array>
#include <optional>
#include <string_view>

#include "platform/screen/escape_sequences.h"
#include "platform/windows/windows_text_output.h"

namespace tavix {

namespace {

// A console that only stores it writes four cells instead.
constexpr std::wstring_view kTrialSequence = kWideCursorForwardTwo.View();
constexpr SHORT kTrialColumns = 4;
constexpr SHORT kColumnAfterTrial = 2;

// Line feeds only move down, as on the PC; the display sends the CRs itself.
constexpr DWORD kTerminalMode =
    ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING | DISABLE_NEWLINE_AUTO_RETURN;

std::optional<COORD> CursorOf(HANDLE output) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(output, &info)) {
    return std::nullopt;
  }
  return info.dwCursorPosition;
}

// Writes the trial sequence at the start of the cursor's row; whether the cursor then stands
// where the sequence sends it. The cells it may have written are put back either way.
bool SequenceMovesCursor(HANDLE output, COORD cursor) {
  const COORD trialStart{0, cursor.Y};
  std::array<CHAR_INFO, kTrialColumns> saved{};
  SMALL_RECT region{0, cursor.Y, kTrialColumns - 1, cursor.Y};
  if (!ReadConsoleOutputW(output, saved.data(), COORD{kTrialColumns, 1}, COORD{0, 0}, &region)) {
    return false;
  }
  SetConsoleCursorPosition(output, trialStart);
  WriteToConsole(output, kTrialSequence);
  const std::optional<COORD> after = CursorOf(output);
  const bool moved = after && after->X == kColumnAfterTrial && after->Y == cursor.Y;
  if (!moved) {
    region = SMALL_RECT{0, cursor.Y, kTrialColumns - 1, cursor.Y};
    WriteConsoleOutputW(output, saved.data(), COORD{kTrialColumns, 1}, COORD{0, 0}, &region);
  }
  SetConsoleCursorPosition(output, cursor);
  return moved;
}

}  // namespace

bool SwitchToVirtualTerminal(HANDLE output, DWORD savedMode) {
  const std::optional<COORD> cursor = CursorOf(output);
  if (!cursor || !SetConsoleMode(output, savedMode | kTerminalMode)) {
    return false;
  }
  if (SequenceMovesCursor(output, *cursor)) {
    return true;
  }
  SetConsoleMode(output, savedMode);
  return false;
}

}  // namespace tavix
