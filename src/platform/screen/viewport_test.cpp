/*
 * Checks the window's starting place, its moves after the cursor and its changes of size, against
 * tables of expected positions. Rows and columns count from 1.
 */
#include "platform/screen/viewport.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavix {
namespace {

struct Window {
  int top, left, rows, columns;
  friend bool operator==(const Window&, const Window&) = default;
};

// Gathers the four getters into one value, so that a single comparison covers the whole window.
Window Of(const Viewport& viewport) {
  return {viewport.Top(), viewport.Left(), viewport.Rows(), viewport.Columns()};
}

TEST(Viewport, StartsBottomLeftAndShowsAllOfTheModelOnALargeTerminal) {
  struct Case {
    TerminalSize size;
    Window window;
  };
  // The first row shown is 25 - rows + 1: 24 rows start at 2 and 10 rows at 16. A size of 0 x 0
  // becomes one cell, on row 25.
  const Case cases[] = {
      {{80, 25}, {1, 1, 25, 80}},  {{132, 43}, {1, 1, 25, 80}}, {{80, 24}, {2, 1, 24, 80}},
      {{40, 10}, {16, 1, 10, 40}}, {{0, 0}, {25, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Of(Viewport(c.size)), c.window) << c.size.columns << "x" << c.size.rows;
  }
}

TEST(Viewport, MovesByTheLeastThatKeepsTheCursorInSight) {
  struct Step {
    int column, row;
    bool moves;
    int top, left;
  };
  struct Case {
    const char* name;
    TerminalSize size;
    std::vector<Step> steps;
  };
  // Steps build on each other within a case. With 12 rows the window starts at 14; row 3 pulls it
  // up to 3, row 20 takes it to 20 - 12 + 1 = 9, row 9 is already in sight, and row 8 moves it up
  // by one.
  const Case cases[] = {
      {"80 x 25 never moves", {80, 25}, {{1, 1, false, 1, 1}, {80, 25, false, 1, 1}}},
      {"up to the cursor, then down a row at a time",
       {80, 24},
       {{1, 1, true, 1, 1}, {1, 24, false, 1, 1}, {1, 25, true, 2, 1}, {1, 2, false, 2, 1}}},
      {"a jump moves only as far as needed",
       {80, 12},
       {{5, 3, true, 3, 1}, {5, 20, true, 9, 1}, {5, 9, false, 9, 1}, {5, 8, true, 8, 1}}},
      {"columns follow the same way",
       {40, 25},
       {{40, 1, false, 1, 1}, {41, 1, true, 1, 2}, {80, 5, true, 1, 41}, {10, 6, true, 1, 10}}},
      {"both at once", {30, 5}, {{75, 2, true, 2, 46}, {1, 25, true, 21, 1}}},
  };
  for (const Case& c : cases) {
    Viewport viewport(c.size);
    for (const Step& step : c.steps) {
      EXPECT_EQ(viewport.Follow(step.column, step.row), step.moves)
          << c.name << " at " << step.column << "," << step.row;
      EXPECT_EQ(viewport.Top(), step.top) << c.name << " at " << step.column << "," << step.row;
      EXPECT_EQ(viewport.Left(), step.left) << c.name << " at " << step.column << "," << step.row;
    }
  }
}

TEST(Viewport, ResizeKeepsThePlaceAsFarAsTheNewSizeAllows) {
  Viewport viewport({60, 12});
  viewport.Follow(60, 5);  // rows 5-16, columns 1-60
  ASSERT_EQ(Of(viewport), (Window{5, 1, 12, 60}));
  // Twenty rows may start at 6 at the latest, so row 5 can stay.
  viewport.Resize({40, 20});
  EXPECT_EQ(Of(viewport), (Window{5, 1, 20, 40}));
  // Row 24 is already the last one shown; column 80 moves the left edge to 41. Seventy columns can
  // start no further right than 11, so the next resize pulls it back.
  viewport.Follow(80, 24);
  viewport.Resize({70, 10});
  EXPECT_EQ(Of(viewport), (Window{5, 11, 10, 70}));
  viewport.Resize({100, 30});
  EXPECT_EQ(Of(viewport), (Window{1, 1, 25, 80}));
}

}  // namespace
}  // namespace tavix
