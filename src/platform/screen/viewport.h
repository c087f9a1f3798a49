#pragma once

#include "platform/screen/terminal_size.h"

namespace tavix {

// The part of the 80 x 25 screen model a smaller terminal shows: as many consecutive rows and
// columns as fit. It starts at the bottom-left, as the PC's scrolling rows are the ones that
// matter, and moves by the least that keeps the cursor in sight. A terminal of 80 x 25 or more
// shows the whole model and never moves.
class Viewport {
 public:
  explicit Viewport(TerminalSize size);

  // Keeps the window where it is as far as the new size allows.
  void Resize(TerminalSize size);
  // Brings the cursor's cell into the window; returns whether the window moved.
  bool Follow(int cursorColumn, int cursorRow);

  // The first model row and column shown, from 1.
  int Top() const { return top_; }
  int Left() const { return left_; }
  int Rows() const { return rows_; }
  int Columns() const { return columns_; }

 private:
  void KeepInsideTheModel();

  int rows_ = 0;
  int columns_ = 0;
  int top_ = 1;
  int left_ = 1;
};

}  // namespace tavix
