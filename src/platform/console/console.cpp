/*
 * Runs text output and key input over a screen model, a display and a keyboard. Output changes the
 * model first and is then shown; key input flushes the display before it asks for a key. Both end
 * in CheckBreak, which leaves by throwing RunEnded, so any of these calls may not return. The line
 * editor is built on the same two paths and keeps its buffer between calls.
 */
#include "platform/console/console.h"

#include <algorithm>

#include "platform/run_ended.h"
#include "platform/text/control_codes.h"

namespace tavix {

namespace {
constexpr std::uint8_t kCtrlA = 1;
constexpr std::uint8_t kCtrlD = 4;
constexpr std::uint8_t kCtrlF = 6;
constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kCtrlS = 19;
constexpr std::uint8_t kFirstPrintable = 32;
}  // namespace

std::string DecimalText(long number) {
  return std::to_string(number);
}

Console::Console(Display& display, Keyboard& keyboard, std::uint8_t normalAttribute)
    : display_(display), keyboard_(keyboard), screen_(normalAttribute) {}

void Console::ClearScreen() {
  screen_.ClearScreen();
  display_.Cleared(screen_);
  display_.Show(screen_);
}

void Console::SetForeground(std::uint8_t colour) {
  screen_.SetForeground(colour);
}

void Console::RestoreNormalColours() {
  screen_.RestoreNormalColours();
}

void Console::MoveCursor(std::uint8_t column, std::uint8_t row) {
  screen_.MoveCursor(column, row);
  display_.Show(screen_);
}

void Console::ConsoleWrite(std::string_view text) {
  WriteBytes(text);
  display_.Show(screen_);
  CheckBreak();
}

void Console::ConsoleWriteLine(std::string_view text) {
  WriteBytes(text);
  WriteBytes("\r\n");
  display_.Show(screen_);
  CheckBreak();
}

void Console::WriteBytes(std::string_view bytes) {
  display_.Wrote(bytes, screen_.TextAttribute());
  while (!bytes.empty()) {
    // Plain text within a row needs no look at each byte.
    if (const std::size_t stored = screen_.WriteRun(bytes); stored > 0) {
      bytes.remove_prefix(stored);
      continue;
    }
    const auto byte = static_cast<std::uint8_t>(bytes.front());
    bytes.remove_prefix(1);
    if (byte == kBell) {
      display_.Bell();
    }
    // Asked before the byte is written, so the display is told while the model still holds the row
    // about to scroll off.
    if (screen_.WriteScrolls(byte)) {
      display_.WillScroll(screen_);
    }
    screen_.Write(byte);
  }
}

void Console::CheckBreak() {
  if (!keyboard_.TakeBreak()) {
    return;
  }
  keyboard_.DiscardWaitingKeys();
  // WriteBytes and not ConsoleWrite, which would call CheckBreak again from within it.
  WriteBytes("^C\r\n");
  display_.Show(screen_);
  throw RunEnded{kBreakExitCode, {}};
}

void Console::EndOfInput() {
  display_.Show(screen_);
  throw RunEnded{kBreakExitCode, {}};
}

Key Console::ReadKey() {
  display_.Flush();
  std::optional<Key> key = keyboard_.NextKey();
  // Checked before the missing key is looked at, so a break ends the run with "^C" even when no
  // key came.
  CheckBreak();
  if (!key) {
    EndOfInput();
  }
  return *key;
}

std::uint8_t Console::AwaitKey() {
  // Zero stands for no code held. F1 arrives as code 0 with scan code 59: the first call returns 0
  // and holds 59, the next returns 59 without waiting.
  if (pendingKeyCode_ != 0) {
    const std::uint8_t code = pendingKeyCode_;
    pendingKeyCode_ = 0;
    // Handing out the second code is a key read too: a break pressed since is acted on here.
    CheckBreak();
    return code;
  }
  const Key key = ReadKey();
  if (key.code == 0) {
    pendingKeyCode_ = key.scanCode;
  }
  return key.code;
}

std::string Console::ReadConsoleLine() {
  std::size_t length = 0;
  // Ctrl-D and Ctrl-F may go as far as the previous line reached.
  takeBackEnd_ = previousLineLength_;
  for (;;) {
    // Extended keys do nothing while a line is typed.
    pendingKeyCode_ = 0;
    // An extended key has code 0 here, which matches no branch below.
    const std::uint8_t code = ReadKey().code;
    if (code >= kFirstPrintable) {
      AppendCharacter(code, length);
    } else if (code == kBackspace || code == kCtrlS) {
      EraseLastCharacter(length);
    } else if (code == kEscape || code == kCtrlA) {
      while (length > 0) {
        EraseLastCharacter(length);
      }
    } else if (code == kCtrlD) {
      TakeBackCharacter(length);
    } else if (code == kCtrlF) {
      while (TakeBackCharacter(length)) {
      }
    } else if (code == kEnter) {
      previousLineLength_ = length;
      ConsoleWrite("\r\n");
      // The buffer is not cleared, since the next line takes characters back from it.
      return std::string(lineBuffer_.begin(), lineBuffer_.begin() + length);
    }
  }
}

void Console::AppendCharacter(std::uint8_t character, std::size_t& length) {
  // At 126 characters further typing is dropped without an echo.
  if (length == kMaxLineLength) {
    return;
  }
  // Replaces the old character at this position. With "DISK" as the previous line, typing "R" and
  // then Ctrl-F gives "RISK".
  lineBuffer_[length++] = character;
  // Text typed past the previous line can be taken back too, once it has been erased.
  takeBackEnd_ = std::max(takeBackEnd_, length);
  ConsoleWrite(std::string_view(reinterpret_cast<const char*>(&character), 1));
}

void Console::EraseLastCharacter(std::size_t& length) {
  if (length == 0) {
    return;
  }
  --length;
  // Steps back, blanks the character and steps back again; the buffer keeps it for Ctrl-D.
  ConsoleWrite("\b \b");
}

bool Console::TakeBackCharacter(std::size_t& length) {
  // The false result is what ends the Ctrl-F loop.
  if (length >= takeBackEnd_) {
    return false;
  }
  const std::uint8_t character = lineBuffer_[length++];
  ConsoleWrite(std::string_view(reinterpret_cast<const char*>(&character), 1));
  return true;
}

}  // namespace tavix
