#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/screen/display.h"
#include "platform/screen/output_sink.h"
#include "platform/screen/screen_buffer.h"
#include "platform/screen/terminal_capabilities.h"
#include "platform/screen/terminal_size.h"
#include "platform/screen/viewport.h"
#include "platform/text/glyph_table.h"

namespace tavix {

// The new size if the window was resized since the last call, else nothing.
using ResizeSource = std::function<std::optional<TerminalSize>()>;

// Shows the console on a terminal of any size. A terminal of 25 rows or more shows all 25 model
// rows at its bottom (model row r is terminal row r + rows - 25), so the model's scroll at row 25
// and the terminal's own scroll at its last row are the same event. A smaller terminal shows the
// window of the model a Viewport gives: it starts at the bottom, follows the cursor, and when it
// moves the terminal is scrolled or repainted, whichever takes fewer bytes. Columns past the
// terminal's width are left out the same way.
//
// Until the console first clears the screen, text goes out as it comes (glyphs, CR, LF, BS), so
// an early message lands below the shell's command line. From the first clear on, the display
// keeps a shadow of the terminal and sends only the cells that differ from the model. A new size
// (or a terminal another program had meanwhile) clears the whole terminal and paints it again.
//
// Escape sequences used: CUP ESC[r;cH, CUU/CUD/CUF/CUB ESC[nA/B/C/D, ED ESC[2J, SGR ESC[...m,
// and only where the terminal has them (TerminalCapabilities, with the fallback beside each):
// CHA ESC[cG, IL ESC[nL, REP ESC[nb, the colours, bold and blink of SGR, DECAWM off ESC[?7l,
// DECTCEM on ESC[?25h (escape_sequences.h). Autowrap is left off at the end; the terminal
// restorer turns it back on.
class TerminalDisplay : public Display {
 public:
  // `normalAttribute` is the console's normal colours, which the terminal's own colours stand
  // for until the first clear. `capabilities` and `glyphs` say what the terminal understands.
  // Each console operation's output goes to the sink's SendSoon, a flush to its SendNow.
  TerminalDisplay(OutputSink& sink, TerminalSize size, ResizeSource takeResize,
                  std::uint8_t normalAttribute = 0x07, TerminalCapabilities capabilities = {},
                  GlyphTable glyphs = GlyphTable::Utf8());
  // Through a PlainWriter of its own: the output waits for the flush.
  TerminalDisplay(TerminalWriter write, TerminalSize size, ResizeSource takeResize,
                  std::uint8_t normalAttribute = 0x07, TerminalCapabilities capabilities = {},
                  GlyphTable glyphs = GlyphTable::Utf8());

  void Wrote(std::string_view bytes, std::uint8_t attribute) override;
  void WillScroll(const ScreenBuffer& screen) override;
  void Cleared(const ScreenBuffer& screen) override;
  void Show(const ScreenBuffer& screen) override;
  void Flush() override;
  void Finish() override { Flush(); }
  void Bell() override;

 private:
  // `sink`, or `ownSink` where it is null.
  TerminalDisplay(std::unique_ptr<OutputSink> ownSink, OutputSink* sink, TerminalSize size,
                  ResizeSource takeResize, std::uint8_t normalAttribute,
                  TerminalCapabilities capabilities, GlyphTable glyphs);

  struct Position {
    int column = 1;
    int row = 1;

    friend bool operator==(const Position&, const Position&) = default;
  };

  // What the terminal is known to show.
  struct Picture {
    // Each model cell as the terminal shows it; nothing where it is hidden or not known.
    std::array<std::optional<Cell>, ScreenBuffer::kColumns * ScreenBuffer::kRows> shadow;
    // The model's cells as last brought to the terminal, and the rows whose shown cells the
    // shadow still holds so: a row in sync whose model cells are as seen needs nothing sent.
    std::array<Cell, ScreenBuffer::kColumns * ScreenBuffer::kRows> seen;
    std::bitset<ScreenBuffer::kRows> rowsInSync;
    std::optional<Position> cursor;
    std::optional<std::uint8_t> attribute;
  };

  void WriteRelative(std::string_view bytes, std::uint8_t attribute);
  void StartPainting();
  void ForgetTerminal();
  void ForgetShadow();
  void ForgetHiddenCells();
  void ForgetCells(int row, int firstColumn, int lastColumn);
  void ClearWholeTerminal();
  void Sync(const ScreenBuffer& screen);
  void Paint(const ScreenBuffer& screen);
  void ShowMovedWindow(const ScreenBuffer& screen, int oldTop, int oldLeft);
  void ScrollWindow(int rows);
  bool RowInSync(const ScreenBuffer& screen, int row) const;
  void SyncRow(const ScreenBuffer& screen, int row);
  void PaintCell(const Cell& cell, Position at);
  // Paints `count` copies of a cell from `at` with one glyph and a repeat.
  void PaintRun(const Cell& cell, Position at, int count);
  // Whether the terminal repeats and a repeat takes fewer bytes than the copies.
  bool RepeatIsShorter(const Cell& cell, int count) const;
  // A terminal that erases in the current colours shows the row a line feed scrolled in as
  // blanks in `attribute`.
  void TakeErasedBottomRow(std::uint8_t attribute);
  // Where the cursor is after glyphs written up to `last`, on the same row.
  void NoteGlyphsUpTo(Position last);
  // A glyph at `at` would wrap and scroll the terminal (autowrap on, no delayed wrap).
  bool WrapWouldScroll(Position at) const;
  void UseAttribute(std::uint8_t attribute);
  void PlaceCursor(const ScreenBuffer& screen);
  void MoveTo(Position target);
  // The glyphs that move the cursor to `target` on its row by writing again what the cells in
  // between show, if they show it in the current colours and take at most `limit` bytes.
  std::optional<std::string> RewriteUpTo(Position target, std::size_t limit) const;
  // The model cell at a terminal position, where the window shows one.
  std::optional<std::pair<int, int>> ModelCellAt(Position at) const;
  void ScrollShadow();
  void AdoptResize();
  // The terminal rows above the model, on a terminal taller than 25 rows.
  int RowsAbove() const { return size_.rows - viewport_.Rows(); }
  int TerminalRow(int modelRow) const { return modelRow - viewport_.Top() + 1 + RowsAbove(); }
  int TerminalColumn(int modelColumn) const { return modelColumn - viewport_.Left() + 1; }
  int LastRowShown() const { return viewport_.Top() + viewport_.Rows() - 1; }
  int LastColumnShown() const { return viewport_.Left() + viewport_.Columns() - 1; }
  bool Shown(int column, int row) const;
  std::optional<Cell>& ShadowAt(int column, int row);
  const std::optional<Cell>& ShadowAt(int column, int row) const;
  void FlushIfLarge();

  std::unique_ptr<OutputSink> ownSink_;
  OutputSink& sink_;
  TerminalSize size_;
  Viewport viewport_;
  ResizeSource takeResize_;
  std::uint8_t normalAttribute_;
  TerminalCapabilities capabilities_;
  GlyphTable glyphs_;
  bool painting_ = false;
  // The terminal may show anything: clear it all before painting.
  bool mustClear_ = false;
  Picture known_;
  std::string out_;
};

}  // namespace tavix
