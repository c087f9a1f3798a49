#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/screen/display.h"
#include "platform/screen/screen_buffer.h"
#include "platform/screen/viewport.h"

namespace tavix {

// The model's cells as the console's cell API takes them: the glyph in UTF-16 and the PC
// attribute, which the console shares bit for bit, except that bit 7 means a bright background
// there instead of blinking; blinking text is shown steady.
std::array<CHAR_INFO, ScreenBuffer::kColumns * ScreenBuffer::kRows> ConsoleCells(
    const ScreenBuffer& screen);
// Console text before the first clear, as the console's processed output shows it: the glyphs
// in UTF-16, with BEL, BS, LF and CR left to act.
std::wstring StreamText(std::string_view bytes);

// Shows the console through the cell API, on a console without virtual-terminal mode. Until the
// console first clears the screen, text goes out as it comes, so an early message lands below
// the command line; from then on the model is painted into the top of the console's window. A
// window smaller than 80 x 25 shows the part of the model around the cursor, as a small terminal
// does.
class WindowsCellDisplay : public Display {
 public:
  explicit WindowsCellDisplay(HANDLE output);

  void Wrote(std::string_view bytes, std::uint8_t attribute) override;
  void WillScroll(const ScreenBuffer&) override {}
  void Cleared(const ScreenBuffer&) override { painting_ = true; }
  void Show(const ScreenBuffer& screen) override;
  // The cells and the text go to the console as they come: nothing is held.
  void Flush() override {}
  void Finish() override {}
  void Bell() override;

 private:
  HANDLE output_;
  bool painting_ = false;
  Viewport viewport_{TerminalSize{}};
};

}  // namespace tavix
