/*
 * Works out which rows and columns of the screen model a terminal shows. Rows and columns are
 * handled separately, and each change ends with a clamp that keeps the window inside the model.
 */
#include "platform/screen/viewport.h"

#include <algorithm>

#include "platform/screen/screen_buffer.h"

namespace tavix {

namespace {

// A size of 0 still gives one cell.
int Fitting(int terminalCells, int modelCells) {
  return std::clamp(terminalCells, 1, modelCells);
}

// The least move of a window of `size` cells starting at `start` that shows `cell`.
int Following(int start, int size, int cell) {
  if (cell < start) {
    return cell;
  }
  if (cell >= start + size) {
    // With 24 rows from row 1, a cursor on row 25 gives a start of 2.
    return cell - size + 1;
  }
  return start;
}

}  // namespace

// `top_` is computed from `rows_`, which must stay declared before it.
Viewport::Viewport(TerminalSize size)
    : rows_(Fitting(size.rows, ScreenBuffer::kRows)),
      columns_(Fitting(size.columns, ScreenBuffer::kColumns)),
      top_(ScreenBuffer::kRows - rows_ + 1) {}

void Viewport::Resize(TerminalSize size) {
  // The sizes come first, as the clamp depends on them.
  rows_ = Fitting(size.rows, ScreenBuffer::kRows);
  columns_ = Fitting(size.columns, ScreenBuffer::kColumns);
  KeepInsideTheModel();
}

bool Viewport::Follow(int cursorColumn, int cursorRow) {
  const int top = top_;
  const int left = left_;
  top_ = Following(top_, rows_, cursorRow);
  left_ = Following(left_, columns_, cursorColumn);
  KeepInsideTheModel();
  return top_ != top || left_ != left;
}

void Viewport::KeepInsideTheModel() {
  top_ = std::clamp(top_, 1, ScreenBuffer::kRows - rows_ + 1);
  left_ = std::clamp(left_, 1, ScreenBuffer::kColumns - columns_ + 1);
}

}  // namespace tavix
