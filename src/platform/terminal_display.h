#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/display.h"
#include "platform/screen_buffer.h"
#include "platform/terminal_size.h"

namespace tavix {

// Writes all the bytes to the terminal.
using TerminalWriter = std::function<void(std::string_view)>;
// The new size if the window was resized since the last call, else nothing.
using ResizeSource = std::function<std::optional<TerminalSize>()>;

// Shows the console on a terminal of any size. The 25 model rows sit at the bottom of the
// terminal (model row r is terminal row r + rows - 25), so the model's scroll at row 25 and the
// terminal's own scroll at its last row are the same event; rows above terminal row 1 are hidden
// and columns past the terminal's width are clipped.
//
// Until the console first clears the screen, text goes out as it comes (glyphs, CR, LF, BS), so
// an early message lands below the shell's command line. From the first clear on, the display
// keeps a shadow of the terminal and sends only the cells that differ from the model.
//
// Escape sequences used: CUP ESC[r;cH, CHA ESC[cG, CUU/CUD/CUF/CUB ESC[nA/B/C/D, SGR ESC[...m,
// DECAWM off ESC[?7l. Autowrap is left off at the end; the terminal restorer turns it back on.
class TerminalDisplay : public Display {
 public:
  // `normalAttribute` is the console's normal colours, which the terminal's own colours stand
  // for until the first clear.
  TerminalDisplay(TerminalWriter write, TerminalSize size, ResizeSource takeResize,
                  std::uint8_t normalAttribute = 0x07);

  void Wrote(std::string_view bytes, std::uint8_t attribute) override;
  void WillScroll(const ScreenBuffer& screen) override;
  void Cleared(const ScreenBuffer& screen) override;
  void Show(const ScreenBuffer& screen) override;
  void Flush() override;
  void Finish() override { Flush(); }
  void Bell() override;

  // Repaints every visible cell of the model (after SIGCONT, for instance).
  void Repaint(const ScreenBuffer& screen);

 private:
  struct Position {
    int column = 1;
    int row = 1;

    friend bool operator==(const Position&, const Position&) = default;
  };

  void WriteRelative(std::string_view bytes, std::uint8_t attribute);
  void StartPainting();
  void ForgetTerminal();
  void Sync(const ScreenBuffer& screen);
  void SyncRow(const ScreenBuffer& screen, int row);
  void PaintCell(const Cell& cell, Position at);
  // Paints `count` copies of a cell from `at` with one glyph and a repeat.
  void PaintRun(const Cell& cell, Position at, int count);
  void UseAttribute(std::uint8_t attribute);
  void PlaceCursor(const ScreenBuffer& screen);
  void MoveTo(Position target);
  void ScrollShadow();
  void AdoptResize();
  int TerminalRow(int modelRow) const { return modelRow + size_.rows - ScreenBuffer::kRows; }
  int VisibleColumns() const;
  std::optional<Cell>& ShadowAt(int column, int row);
  void FlushIfLarge();

  TerminalWriter write_;
  TerminalSize size_;
  ResizeSource takeResize_;
  std::uint8_t normalAttribute_;
  bool painting_ = false;
  // What the terminal shows of each model cell; nothing where it is not known.
  std::array<std::optional<Cell>, ScreenBuffer::kColumns * ScreenBuffer::kRows> shadow_;
  std::optional<Position> terminalCursor_;
  std::optional<std::uint8_t> terminalAttribute_;
  // The colours in which the terminal erased the bottom row it scrolled in, until it is painted.
  std::optional<std::uint8_t> bottomRowErasedIn_;
  std::string out_;
};

}  // namespace tavix
