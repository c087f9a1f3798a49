/*
 * Drives a Windows console in two stages split by painting_, which a clear sets and nothing here
 * resets. Before it, written text goes out as a stream and Show does nothing; after it, Wrote does
 * nothing and Show paints the part of the model the viewport selects.
 */
#include "platform/windows/windows_cell_display.h"

#include <algorithm>

#include "platform/text/control_codes.h"
#include "platform/text/cp437.h"
#include "platform/windows/windows_text_output.h"

namespace tavix {

namespace {

constexpr std::uint8_t kBlink = 0x80;

// Code page 437's glyphs all lie in the Basic Multilingual Plane: one UTF-16 unit each.
wchar_t Glyph(std::uint8_t byte) {
  return static_cast<wchar_t>(Cp437ToUnicode(byte));
}

// ESC is not among these, so in a stream it goes out as its arrow glyph and starts no escape
// sequence.
bool ActsInStream(std::uint8_t byte) {
  return byte == kBell || byte == kBackspace || byte == kLineFeed || byte == kCarriageReturn;
}

}  // namespace

std::array<CHAR_INFO, ScreenBuffer::kColumns * ScreenBuffer::kRows> ConsoleCells(
    const ScreenBuffer& screen) {
  std::array<CHAR_INFO, ScreenBuffer::kColumns * ScreenBuffer::kRows> cells{};
  const auto model = screen.Cells();
  for (std::size_t i = 0; i < cells.size(); ++i) {
    cells[i].Char.UnicodeChar = Glyph(model[i].character);
    cells[i].Attributes = static_cast<WORD>(model[i].attribute & ~kBlink);
  }
  return cells;
}

std::wstring StreamText(std::string_view bytes) {
  std::wstring text;
  text.reserve(bytes.size());
  for (const char c : bytes) {
    const auto byte = static_cast<std::uint8_t>(c);
    text.push_back(ActsInStream(byte) ? static_cast<wchar_t>(byte) : Glyph(byte));
  }
  return text;
}

WindowsCellDisplay::WindowsCellDisplay(HANDLE output) : output_(output) {}

void WindowsCellDisplay::Wrote(std::string_view bytes, std::uint8_t attribute) {
  if (painting_) {
    return;
  }
  SetConsoleTextAttribute(output_, static_cast<WORD>(attribute & ~kBlink));
  WriteToConsole(output_, StreamText(bytes));
}

void WindowsCellDisplay::Show(const ScreenBuffer& screen) {
  if (!painting_) {
    return;
  }
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(output_, &info)) {
    return;
  }
  const SHORT left = info.srWindow.Left;
  const SHORT top = info.srWindow.Top;
  // The window's edges are inclusive: Left 0 and Right 79 make 80 columns, hence the + 1 here and
  // the - 1 in region.
  viewport_.Resize(TerminalSize{info.srWindow.Right - left + 1, info.srWindow.Bottom - top + 1});
  // Follows the cursor only after the resize, so the part shown is chosen for the window's current
  // size.
  viewport_.Follow(screen.CursorColumn(), screen.CursorRow());
  SMALL_RECT region{left, top, static_cast<SHORT>(left + viewport_.Columns() - 1),
                    static_cast<SHORT>(top + viewport_.Rows() - 1)};
  const auto cells = ConsoleCells(screen);
  // The viewport counts from 1 and the cell array from 0, so a viewport at column 1 reads from
  // column 0.
  WriteConsoleOutputW(
      output_, cells.data(), COORD{ScreenBuffer::kColumns, ScreenBuffer::kRows},
      COORD{static_cast<SHORT>(viewport_.Left() - 1), static_cast<SHORT>(viewport_.Top() - 1)},
      &region);
  // Cursor and viewport both count from 1, so their difference is an offset from the window's
  // edge: column 45 with the viewport at 41 lands 4 cells right of left.
  const COORD cursor{static_cast<SHORT>(left + screen.CursorColumn() - viewport_.Left()),
                     static_cast<SHORT>(top + screen.CursorRow() - viewport_.Top())};
  SetConsoleCursorPosition(output_, cursor);
}

void WindowsCellDisplay::Bell() {
  WriteToConsole(output_, L"\a");
}

}  // namespace tavix
