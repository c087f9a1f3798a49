#include "platform/screen/terminal_display.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <utility>

#include "platform/screen/escape_sequences.h"
#include "platform/screen/sgr.h"
#include "platform/text/control_codes.h"

namespace tavix {

namespace {
// Large enough for a full repaint of a big window; a runaway text stream is sent in pieces.
constexpr std::size_t kFlushThreshold = 64 * 1024;

std::string HorizontalMove(int fromColumn, int toColumn, bool movesToColumn) {
  if (toColumn == fromColumn) {
    return {};
  }
  if (toColumn == 1) {
    return "\r";
  }
  if (toColumn == fromColumn - 1) {
    return "\b";
  }
  std::string relative = toColumn > fromColumn ? Csi(toColumn - fromColumn, kCursorForward)
                                               : Csi(fromColumn - toColumn, kCursorBackward);
  if (!movesToColumn) {
    return relative;
  }
  std::string absolute = Csi(toColumn, kCursorToColumn);
  return absolute.size() < relative.size() ? absolute : relative;
}

std::string VerticalMove(int fromRow, int toRow) {
  if (toRow == fromRow) {
    return {};
  }
  return toRow > fromRow ? Csi(toRow - fromRow, kCursorDown) : Csi(fromRow - toRow, kCursorUp);
}

bool IsRelativeControl(std::uint8_t byte) {
  return byte == kBackspace || byte == kLineFeed || byte == kCarriageReturn;
}
}  // namespace

TerminalDisplay::TerminalDisplay(TerminalWriter write, TerminalSize size, ResizeSource takeResize,
                                 std::uint8_t normalAttribute, TerminalCapabilities capabilities,
                                 GlyphTable glyphs)
    : TerminalDisplay(std::make_unique<PlainWriter>(std::move(write)), nullptr, size,
                      std::move(takeResize), normalAttribute, capabilities, std::move(glyphs)) {}

TerminalDisplay::TerminalDisplay(OutputSink& sink, TerminalSize size, ResizeSource takeResize,
                                 std::uint8_t normalAttribute, TerminalCapabilities capabilities,
                                 GlyphTable glyphs)
    : TerminalDisplay(nullptr, &sink, size, std::move(takeResize), normalAttribute, capabilities,
                      std::move(glyphs)) {}

TerminalDisplay::TerminalDisplay(std::unique_ptr<OutputSink> ownSink, OutputSink* sink,
                                 TerminalSize size, ResizeSource takeResize,
                                 std::uint8_t normalAttribute, TerminalCapabilities capabilities,
                                 GlyphTable glyphs)
    : ownSink_(std::move(ownSink)),
      sink_(sink != nullptr ? *sink : *ownSink_),
      size_(size),
      viewport_(size),
      takeResize_(std::move(takeResize)),
      normalAttribute_(normalAttribute),
      capabilities_(capabilities),
      glyphs_(std::move(glyphs)) {}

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
      AppendSgr(attribute, out_, capabilities_);
      inColour = true;
    }
    glyphs_.Append(byte, out_);
  }
  if (inColour) {
    out_ += kSgrReset;
  }
}

void TerminalDisplay::WillScroll(const ScreenBuffer& screen) {
  if (!painting_) {
    return;
  }
  // Bring the terminal to the state before the scroll, then let it scroll the same way. The
  // cursor is on row 25, so the window shows it at the terminal's last row.
  Sync(screen);
  // From column 1 the LF means the same whether or not the terminal adds a CR to it.
  MoveTo(Position{1, size_.rows});
  // A terminal that erases in the current colours then shows the new row right at once.
  UseAttribute(screen.TextAttribute());
  out_.push_back('\n');
  ScrollShadow();
  if (capabilities_.erasesInCurrentColours) {
    TakeErasedBottomRow(screen.TextAttribute());
  }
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
  mustClear_ = false;
  if (capabilities_.controlsAutowrap) {
    out_ += kAutowrapOff;
  }
  // Scroll the shell's lines out of the rows the model covers instead of painting over them.
  out_ += CursorPosition(1, size_.rows);
  out_.append(static_cast<std::size_t>(viewport_.Rows()), '\n');
  ForgetTerminal();
  known_.cursor = Position{1, size_.rows};
}

void TerminalDisplay::Show(const ScreenBuffer& screen) {
  AdoptResize();
  if (painting_) {
    Sync(screen);
  }
  sink_.SendSoon(out_);
  out_.clear();
}

void TerminalDisplay::Bell() {
  out_.push_back(static_cast<char>(kBell));
  FlushIfLarge();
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
  viewport_.Resize(size_);
  ForgetTerminal();
  // Whatever the terminal shows now (another program's screen after a stop, the terminal's own
  // reflow of old rows) goes, also outside the model's 80 x 25.
  mustClear_ = painting_;
}

void TerminalDisplay::ForgetTerminal() {
  ForgetShadow();
  known_.cursor.reset();
  known_.attribute.reset();
}

void TerminalDisplay::ForgetShadow() {
  known_.shadow.fill(std::nullopt);
  known_.rowsInSync.reset();
}

void TerminalDisplay::ForgetHiddenCells() {
  for (int row = 1; row <= ScreenBuffer::kRows; ++row) {
    const bool rowShown = row >= viewport_.Top() && row <= LastRowShown();
    ForgetCells(row, 1, rowShown ? viewport_.Left() - 1 : ScreenBuffer::kColumns);
    if (rowShown) {
      ForgetCells(row, LastColumnShown() + 1, ScreenBuffer::kColumns);
    }
  }
}

void TerminalDisplay::ForgetCells(int row, int firstColumn, int lastColumn) {
  for (int column = firstColumn; column <= lastColumn; ++column) {
    std::optional<Cell>& shadow = ShadowAt(column, row);
    if (shadow) {
      shadow.reset();
      known_.rowsInSync.reset(static_cast<std::size_t>(row - 1));
    }
  }
}

void TerminalDisplay::ClearWholeTerminal() {
  mustClear_ = false;
  // The modes another program may have changed, then an erase in the terminal's own colours.
  if (capabilities_.controlsAutowrap) {
    out_ += kAutowrapOff;
  }
  if (capabilities_.showsCursor) {
    out_ += kCursorShown;
  }
  out_ += kSgrReset;
  out_ += kEraseDisplay;
  ForgetTerminal();
}

void TerminalDisplay::Sync(const ScreenBuffer& screen) {
  if (mustClear_) {
    ClearWholeTerminal();
  }
  const int oldTop = viewport_.Top();
  const int oldLeft = viewport_.Left();
  if (viewport_.Follow(screen.CursorColumn(), screen.CursorRow())) {
    ShowMovedWindow(screen, oldTop, oldLeft);
  }
  Paint(screen);
}

void TerminalDisplay::Paint(const ScreenBuffer& screen) {
  for (int row = viewport_.Top(); row <= LastRowShown(); ++row) {
    if (!RowInSync(screen, row)) {
      SyncRow(screen, row);
    }
  }
  PlaceCursor(screen);
}

void TerminalDisplay::ShowMovedWindow(const ScreenBuffer& screen, int oldTop, int oldLeft) {
  const std::size_t start = out_.size();
  const Picture before = known_;
  std::optional<std::pair<std::string, Picture>> scrolled;
  // Terminals scroll whole rows only: a window moved sideways is always painted again.
  const int rows = viewport_.Top() - oldTop;
  // Rows come in at the top only by insert line: without it the window is painted again.
  const bool scrolls = rows > 0 || capabilities_.insertsLines;
  if (viewport_.Left() == oldLeft && std::abs(rows) < viewport_.Rows() && scrolls) {
    ScrollWindow(rows);
    Paint(screen);
    scrolled.emplace(out_.substr(start), known_);
    out_.resize(start);
    known_ = before;
  }
  ForgetShadow();
  Paint(screen);
  if (scrolled && scrolled->first.size() <= out_.size() - start) {
    out_.resize(start);
    out_ += scrolled->first;
    known_ = scrolled->second;
  }
}

void TerminalDisplay::ScrollWindow(int rows) {
  if (rows > 0) {
    // The rows below come in at the bottom; the top ones go to the terminal's scrollback.
    MoveTo(Position{1, size_.rows});
    out_.append(static_cast<std::size_t>(rows), '\n');
  } else {
    // The rows above come in at the top, pushing the bottom ones out.
    MoveTo(Position{1, RowsAbove() + 1});
    out_ += Csi(-rows, kInsertLines);
  }
  // Each model cell still in the window stays where the terminal moved it; the rest is hidden.
  ForgetHiddenCells();
}

bool TerminalDisplay::RowInSync(const ScreenBuffer& screen, int row) const {
  const std::ptrdiff_t first = (row - 1) * ScreenBuffer::kColumns;
  // Cells are plain bytes: one memcmp instead of 80 comparisons.
  static_assert(sizeof(Cell) == 2 && std::has_unique_object_representations_v<Cell>);
  return known_.rowsInSync.test(static_cast<std::size_t>(row - 1)) &&
         std::memcmp(known_.seen.data() + first, screen.Cells().data() + first,
                     sizeof(Cell) * ScreenBuffer::kColumns) == 0;
}

void TerminalDisplay::SyncRow(const ScreenBuffer& screen, int row) {
  const int lastColumn = LastColumnShown();
  bool complete = true;
  for (int column = viewport_.Left(); column <= lastColumn;) {
    const Cell& cell = screen.At(column, row);
    if (ShadowAt(column, row) == cell) {
      ++column;
      continue;
    }
    // The cells from here on that need this same cell, as for a scrolled-in blank row.
    int run = 1;
    while (column + run <= lastColumn && screen.At(column + run, row) == cell &&
           ShadowAt(column + run, row) != cell) {
      ++run;
    }
    const Position at{TerminalColumn(column), TerminalRow(row)};
    // A terminal that wraps at once must not write the bottom right cell: that would scroll.
    const bool lastWouldScroll = WrapWouldScroll(Position{at.column + run - 1, at.row});
    const int written = lastWouldScroll ? run - 1 : run;
    if (RepeatIsShorter(cell, written)) {
      PaintRun(cell, at, written);
    } else {
      for (int i = 0; i < written; ++i) {
        PaintCell(cell, Position{at.column + i, at.row});
      }
    }
    for (int i = 0; i < written; ++i) {
      ShadowAt(column + i, row) = cell;
    }
    // A cell left unwritten is not known: painted once it has scrolled up.
    if (lastWouldScroll) {
      complete = false;
    }
    column += run;
  }
  const std::ptrdiff_t first = (row - 1) * ScreenBuffer::kColumns;
  std::copy_n(screen.Cells().begin() + first, ScreenBuffer::kColumns, known_.seen.begin() + first);
  known_.rowsInSync.set(static_cast<std::size_t>(row - 1), complete);
}

bool TerminalDisplay::RepeatIsShorter(const Cell& cell, int count) const {
  if (!capabilities_.repeatsCharacters || count < 2) {
    return false;
  }
  const std::size_t copies = static_cast<std::size_t>(count - 1) * glyphs_[cell.character].size();
  return Csi(count - 1, kRepeatCharacter).size() < copies;
}

void TerminalDisplay::TakeErasedBottomRow(std::uint8_t attribute) {
  if (LastRowShown() != ScreenBuffer::kRows) {
    return;
  }
  for (int column = viewport_.Left(); column <= LastColumnShown(); ++column) {
    ShadowAt(column, ScreenBuffer::kRows) = Cell{' ', attribute};
  }
}

void TerminalDisplay::PaintRun(const Cell& cell, Position at, int count) {
  PaintCell(cell, at);
  // REP writes the glyph again, in the current colours: the cells are painted, not erased.
  out_ += Csi(count - 1, kRepeatCharacter);
  NoteGlyphsUpTo(Position{at.column + count - 1, at.row});
}

void TerminalDisplay::NoteGlyphsUpTo(Position last) {
  if (last.column < size_.columns) {
    known_.cursor = Position{last.column + 1, last.row};
  } else if (capabilities_.controlsAutowrap) {
    // With autowrap off the cursor stays in the last column.
    known_.cursor = last;
  } else {
    // Waiting to wrap, or wrapped: the next move places the cursor from nothing.
    known_.cursor.reset();
  }
}

bool TerminalDisplay::WrapWouldScroll(Position at) const {
  return !capabilities_.controlsAutowrap && !capabilities_.delaysWrap &&
         at.column == size_.columns && at.row == size_.rows;
}

void TerminalDisplay::UseAttribute(std::uint8_t attribute) {
  if (known_.attribute != attribute) {
    AppendSgrChange(known_.attribute, attribute, out_, capabilities_);
    known_.attribute = attribute;
  }
}

void TerminalDisplay::PaintCell(const Cell& cell, Position at) {
  // The bottom right cell of a terminal that wraps at once would scroll it: it is left as is.
  if (WrapWouldScroll(at)) {
    return;
  }
  MoveTo(at);
  UseAttribute(cell.attribute);
  // Every byte is drawn as its glyph: no byte of the model may act on the terminal.
  glyphs_.Append(cell.character, out_);
  NoteGlyphsUpTo(at);
}

void TerminalDisplay::PlaceCursor(const ScreenBuffer& screen) {
  // The window follows the cursor, so it is always in sight.
  MoveTo(Position{TerminalColumn(screen.CursorColumn()), TerminalRow(screen.CursorRow())});
}

void TerminalDisplay::MoveTo(Position target) {
  if (known_.cursor == target) {
    return;
  }
  std::string move = CursorPosition(target.column, target.row);
  if (known_.cursor) {
    const std::string relative =
        VerticalMove(known_.cursor->row, target.row) +
        HorizontalMove(known_.cursor->column, target.column, capabilities_.movesToColumn);
    if (relative.size() < move.size()) {
      move = relative;
    }
    if (std::optional<std::string> rewrite = RewriteUpTo(target, move.size() - 1)) {
      move = std::move(*rewrite);
    }
  }
  out_ += move;
  known_.cursor = target;
}

std::optional<std::string> TerminalDisplay::RewriteUpTo(Position target, std::size_t limit) const {
  if (!known_.cursor || !known_.attribute || known_.cursor->row != target.row ||
      known_.cursor->column >= target.column) {
    return std::nullopt;
  }
  std::string glyphs;
  for (Position at = *known_.cursor; at.column < target.column; ++at.column) {
    const std::optional<std::pair<int, int>> model = ModelCellAt(at);
    if (!model) {
      return std::nullopt;
    }
    const std::optional<Cell>& shown = ShadowAt(model->first, model->second);
    if (!shown || shown->attribute != *known_.attribute) {
      return std::nullopt;
    }
    glyphs_.Append(shown->character, glyphs);
    if (glyphs.size() > limit) {
      return std::nullopt;
    }
  }
  return glyphs;
}

std::optional<std::pair<int, int>> TerminalDisplay::ModelCellAt(Position at) const {
  const int column = at.column - 1 + viewport_.Left();
  const int row = at.row - 1 - RowsAbove() + viewport_.Top();
  if (!Shown(column, row)) {
    return std::nullopt;
  }
  return std::pair{column, row};
}

void TerminalDisplay::ScrollShadow() {
  std::move(known_.shadow.begin() + ScreenBuffer::kColumns, known_.shadow.end(),
            known_.shadow.begin());
  std::fill(known_.shadow.end() - ScreenBuffer::kColumns, known_.shadow.end(), std::nullopt);
  // The model scrolls the same way next: its rows stay as seen, one row up.
  std::move(known_.seen.begin() + ScreenBuffer::kColumns, known_.seen.end(), known_.seen.begin());
  known_.rowsInSync >>= 1;
  known_.rowsInSync.reset(ScreenBuffer::kRows - 1);
  // On a short terminal the window's top row went into the scrollback with the rest.
  ForgetHiddenCells();
}

bool TerminalDisplay::Shown(int column, int row) const {
  return row >= viewport_.Top() && row <= LastRowShown() && column >= viewport_.Left() &&
         column <= LastColumnShown();
}

std::optional<Cell>& TerminalDisplay::ShadowAt(int column, int row) {
  return known_.shadow[static_cast<std::size_t>((row - 1) * ScreenBuffer::kColumns + (column - 1))];
}

const std::optional<Cell>& TerminalDisplay::ShadowAt(int column, int row) const {
  return known_.shadow[static_cast<std::size_t>((row - 1) * ScreenBuffer::kColumns + (column - 1))];
}

void TerminalDisplay::FlushIfLarge() {
  if (out_.size() >= kFlushThreshold) {
    Flush();
  }
}

void TerminalDisplay::Flush() {
  sink_.SendNow(out_);
  out_.clear();
}

}  // namespace tavix
