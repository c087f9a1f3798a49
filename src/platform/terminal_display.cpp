#include "platform/terminal_display.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/control_codes.h"
#include "platform/cp437.h"
#include "platform/sgr.h"

namespace tavix {

namespace {
constexpr std::string_view kAutowrapOff = "\x1b[?7l";
// From this length on, the blanks that end a scrolled-in row go out as one blank and a repeat
// (REP). Only there: a terminal without REP (the Linux console) has already erased that row in
// those colours, so it shows the same picture; everywhere else every cell is written out.
constexpr int kShortestRepeat = 8;
// Large enough for a full repaint of a big window; a runaway text stream is sent in pieces.
constexpr std::size_t kFlushThreshold = 64 * 1024;

// A control sequence with one number: ESC [ n final, where 1 is left out as the default.
std::string Csi(int count, char final) {
  std::string sequence = "\x1b[";
  if (count != 1) {
    sequence += std::to_string(count);
  }
  sequence += final;
  return sequence;
}

std::string CursorPosition(int column, int row) {
  std::string sequence = "\x1b[";
  if (row != 1 || column != 1) {
    sequence += std::to_string(row);
  }
  if (column != 1) {
    sequence += ';';
    sequence += std::to_string(column);
  }
  sequence += 'H';
  return sequence;
}

std::string HorizontalMove(int fromColumn, int toColumn) {
  if (toColumn == fromColumn) {
    return {};
  }
  if (toColumn == 1) {
    return "\r";
  }
  if (toColumn == fromColumn - 1) {
    return "\b";
  }
  std::string relative =
      toColumn > fromColumn ? Csi(toColumn - fromColumn, 'C') : Csi(fromColumn - toColumn, 'D');
  std::string absolute = Csi(toColumn, 'G');
  return absolute.size() < relative.size() ? absolute : relative;
}

std::string VerticalMove(int fromRow, int toRow) {
  if (toRow == fromRow) {
    return {};
  }
  return toRow > fromRow ? Csi(toRow - fromRow, 'B') : Csi(fromRow - toRow, 'A');
}

bool IsRelativeControl(std::uint8_t byte) {
  return byte == kBackspace || byte == kLineFeed || byte == kCarriageReturn;
}
}  // namespace

TerminalDisplay::TerminalDisplay(TerminalWriter write, TerminalSize size, ResizeSource takeResize,
                                 std::uint8_t normalAttribute)
    : write_(std::move(write)),
      size_(size),
      takeResize_(std::move(takeResize)),
      normalAttribute_(normalAttribute) {}

void TerminalDisplay::Wrote(std::string_view bytes, std::uint8_t attribute) {
  // Once painting, the model is the truth and Show sends what changed.
  if (!painting_) {
    WriteRelative(bytes, attribute);
    FlushIfLarge();
  }
}

void TerminalDisplay::WriteRelative(std::string_view bytes, std::uint8_t attribute) {
  const bool coloured = attribute != normalAttribute_;
  bool inColour = false;
  for (char c : bytes) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte == kBell) {
      continue;  // Bell() rings it
    }
    if (IsRelativeControl(byte)) {
      // Reset first, so a scrolled-in line keeps the terminal's own background.
      if (inColour) {
        out_ += kSgrReset;
        inColour = false;
      }
      out_.push_back(c);
      continue;
    }
    if (coloured && !inColour) {
      AppendSgr(attribute, out_);
      inColour = true;
    }
    AppendCp437Glyph(byte, out_);
  }
  if (inColour) {
    out_ += kSgrReset;
  }
}

void TerminalDisplay::WillScroll(const ScreenBuffer& screen) {
  if (!painting_) {
    return;
  }
  // Bring the terminal to the state before the scroll, then let it scroll the same way.
  Sync(screen);
  // From column 1 the LF means the same whether or not the terminal adds a CR to it.
  MoveTo(Position{1, size_.rows});
  // A terminal that erases in the current colours then shows the new row right at once.
  UseAttribute(screen.TextAttribute());
  out_.push_back('\n');
  ScrollShadow();
  bottomRowErasedIn_ = screen.TextAttribute();
  FlushIfLarge();
}

void TerminalDisplay::Cleared(const ScreenBuffer& screen) {
  if (!painting_) {
    StartPainting();
  }
  Sync(screen);
  FlushIfLarge();
}

void TerminalDisplay::StartPainting() {
  painting_ = true;
  out_ += kAutowrapOff;
  // Scroll the shell's lines out of the rows the model covers instead of painting over them.
  const int modelRows = std::min(size_.rows, ScreenBuffer::kRows);
  out_ += CursorPosition(1, size_.rows);
  out_.append(static_cast<std::size_t>(modelRows), '\n');
  ForgetTerminal();
  terminalCursor_ = Position{1, size_.rows};
}

void TerminalDisplay::Show(const ScreenBuffer& screen) {
  AdoptResize();
  if (painting_) {
    Sync(screen);
  }
  FlushIfLarge();
}

void TerminalDisplay::Bell() {
  out_.push_back(static_cast<char>(kBell));
  FlushIfLarge();
}

void TerminalDisplay::Repaint(const ScreenBuffer& screen) {
  if (painting_) {
    // The terminal may have been used by another program meanwhile.
    out_ += kAutowrapOff;
    ForgetTerminal();
    Sync(screen);
  }
  Flush();
}

void TerminalDisplay::AdoptResize() {
  if (!takeResize_) {
    return;
  }
  const std::optional<TerminalSize> resized = takeResize_();
  if (!resized) {
    return;
  }
  size_ = TerminalSize{std::max(resized->columns, 1), std::max(resized->rows, 1)};
  ForgetTerminal();
}

void TerminalDisplay::ForgetTerminal() {
  shadow_.fill(std::nullopt);
  terminalCursor_.reset();
  terminalAttribute_.reset();
  bottomRowErasedIn_.reset();
}

void TerminalDisplay::Sync(const ScreenBuffer& screen) {
  for (int row = 1; row <= ScreenBuffer::kRows; ++row) {
    if (TerminalRow(row) >= 1) {
      SyncRow(screen, row);
    }
  }
  PlaceCursor(screen);
}

void TerminalDisplay::SyncRow(const ScreenBuffer& screen, int row) {
  const int columns = VisibleColumns();
  for (int column = 1; column <= columns;) {
    const Cell& cell = screen.At(column, row);
    if (ShadowAt(column, row) == cell) {
      ++column;
      continue;
    }
    // The cells from here on that need this same cell, as for a scrolled-in blank row.
    int run = 1;
    while (column + run <= columns && screen.At(column + run, row) == cell &&
           ShadowAt(column + run, row) != cell) {
      ++run;
    }
    const bool endsErasedRow = row == ScreenBuffer::kRows && column + run > columns &&
                               bottomRowErasedIn_ == cell.attribute && cell.character == ' ';
    if (endsErasedRow && run >= kShortestRepeat) {
      PaintRun(cell, Position{column, TerminalRow(row)}, run);
    } else {
      for (int i = 0; i < run; ++i) {
        PaintCell(cell, Position{column + i, TerminalRow(row)});
      }
    }
    for (int i = 0; i < run; ++i) {
      ShadowAt(column + i, row) = cell;
    }
    column += run;
  }
  if (row == ScreenBuffer::kRows) {
    bottomRowErasedIn_.reset();
  }
}

void TerminalDisplay::PaintRun(const Cell& cell, Position at, int count) {
  PaintCell(cell, at);
  // REP writes the glyph again, in the current colours: the cells are painted, not erased.
  out_ += Csi(count - 1, 'b');
  terminalCursor_ = Position{std::min(at.column + count, size_.columns), at.row};
}

void TerminalDisplay::UseAttribute(std::uint8_t attribute) {
  if (terminalAttribute_ != attribute) {
    AppendSgr(attribute, out_);
    terminalAttribute_ = attribute;
  }
}

void TerminalDisplay::PaintCell(const Cell& cell, Position at) {
  MoveTo(at);
  UseAttribute(cell.attribute);
  // Every byte is drawn as its glyph: no byte of the model may act on the terminal.
  AppendCp437Glyph(cell.character, out_);
  // With autowrap off the cursor stays in the last column.
  terminalCursor_ = Position{std::min(at.column + 1, size_.columns), at.row};
}

void TerminalDisplay::PlaceCursor(const ScreenBuffer& screen) {
  MoveTo(Position{std::min(screen.CursorColumn(), size_.columns),
                  std::max(TerminalRow(screen.CursorRow()), 1)});
}

void TerminalDisplay::MoveTo(Position target) {
  if (terminalCursor_ == target) {
    return;
  }
  std::string move = CursorPosition(target.column, target.row);
  if (terminalCursor_) {
    const std::string relative = VerticalMove(terminalCursor_->row, target.row) +
                                 HorizontalMove(terminalCursor_->column, target.column);
    if (relative.size() < move.size()) {
      move = relative;
    }
  }
  out_ += move;
  terminalCursor_ = target;
}

void TerminalDisplay::ScrollShadow() {
  std::move(shadow_.begin() + ScreenBuffer::kColumns, shadow_.end(), shadow_.begin());
  std::fill(shadow_.end() - ScreenBuffer::kColumns, shadow_.end(), std::nullopt);
}

int TerminalDisplay::VisibleColumns() const {
  return std::min(size_.columns, ScreenBuffer::kColumns);
}

std::optional<Cell>& TerminalDisplay::ShadowAt(int column, int row) {
  return shadow_[static_cast<std::size_t>((row - 1) * ScreenBuffer::kColumns + (column - 1))];
}

void TerminalDisplay::FlushIfLarge() {
  if (out_.size() >= kFlushThreshold) {
    Flush();
  }
}

void TerminalDisplay::Flush() {
  if (out_.empty()) {
    return;
  }
  write_(out_);
  out_.clear();
}

}  // namespace tavix
