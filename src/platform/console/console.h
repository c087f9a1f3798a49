#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/exit_codes.h"
#include "platform/keys/keyboard.h"
#include "platform/screen/display.h"
#include "platform/screen/screen_buffer.h"

namespace tavix {

// The text console: the screen model, the keyboard with its pending second code, the DOS line
// editor and the Ctrl-Break check that follows every console write and key read. A break ends
// the run with exit code 255, an input that has ended for good with 255 and no "^C".
class Console {
 public:
  static constexpr std::size_t kMaxLineLength = 126;
  static constexpr int kBreakExitCode = exit_code::kBreak;

  Console(Display& display, Keyboard& keyboard, std::uint8_t normalAttribute = 0x07);

  void ClearScreen();
  void SetForeground(std::uint8_t colour);
  void RestoreNormalColours();
  void MoveCursor(std::uint8_t column, std::uint8_t row);
  void ConsoleWrite(std::string_view text);
  void ConsoleWriteLine(std::string_view text = {});
  std::uint8_t AwaitKey();
  std::string ReadConsoleLine();
  // Ends the run with "^C" if Ctrl-Break was pressed since the last check, as every console
  // write and key read does; for work that goes on long without either.
  void CheckBreak();

  // Direct access to the screen cells, as screen memory; shown at the next console operation.
  std::span<Cell> ScreenMemory() { return screen_.Cells(); }
  const ScreenBuffer& Screen() const { return screen_; }

 private:
  void WriteBytes(std::string_view bytes);
  [[noreturn]] void EndOfInput();
  Key ReadKey();
  void EraseLastCharacter(std::size_t& length);
  bool TakeBackCharacter(std::size_t& length);
  void AppendCharacter(std::uint8_t character, std::size_t& length);

  Display& display_;
  Keyboard& keyboard_;
  ScreenBuffer screen_;
  std::uint8_t pendingKeyCode_ = 0;
  // DOS keeps the last line typed here; Ctrl-D and Ctrl-F take characters back from it.
  std::array<std::uint8_t, kMaxLineLength> lineBuffer_{};
  // The previous line ends here: what lies beyond is older and never comes back.
  std::size_t previousLineLength_ = 0;
  // How far the line being typed may take back: the previous line, or as far as it has typed.
  std::size_t takeBackEnd_ = 0;
};

// A number in decimal with no leading blanks or zeros, as the console and the files write it.
std::string DecimalText(long number);

}  // namespace tavix
