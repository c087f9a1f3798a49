/*
 * Drives a real console into the terminal display and checks the result in two ways: by comparing
 * the exact bytes sent, or by feeding them to a terminal emulator and comparing its picture with
 * the console's model. A rig joins display, console and fake keyboard and collects each write. A
 * test acts on the console or its screen memory, takes the output, which flushes the display, and
 * then feeds or compares it. Bytes must reach the emulator in the order they were taken, since the
 * display sends differences against what it believes the terminal already shows. The cases run
 * from plain text before the first clear, through painting, scrolling and small windows, to
 * buffering and repainting.
 */
#include "platform/screen/terminal_display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <random>
#include <regex>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/console/console.h"
#include "platform/fakes/fake_keyboard.h"
#include "platform/screen/sgr.h"
#include "platform/testing/vterm_screen.h"
#include "platform/text/cp437.h"

namespace tavix {

// Found by gtest through the argument's namespace; names the size in failure messages.
static void PrintTo(const TerminalSize& size, std::ostream* out) {
  *out << size.columns << "x" << size.rows;
}

namespace {

using Colour = VTermScreenModel::Colour;

// A terminal display driven by a real console, with everything it wrote and the resizes the
// test has in store for it.
struct Rig {
  // Both lambdas capture `this`, and the console refers to the display and keyboard beside it, so
  // a rig must stay where it was built. The resize lambda hands out a pending size and empties it
  // in the same step, so one assignment to `resize` is reported once and later calls get nothing.
  explicit Rig(TerminalSize size = {}, std::uint8_t normalAttribute = 0x07,
               TerminalCapabilities capabilities = {}, GlyphTable glyphs = GlyphTable::Utf8())
      : display([this](std::string_view bytes) { writes.emplace_back(bytes); }, size,
                [this] { return std::exchange(resize, std::nullopt); }, normalAttribute,
                capabilities, std::move(glyphs)),
        console(display, keyboard, normalAttribute) {}

  // Everything sent since the last call, once the display has flushed.
  std::string TakeOutput() {
    // The writer constructor holds output back until a flush, so without this the newest bytes
    // would be missing from the result.
    display.Flush();
    std::string all;
    // `writes` is never emptied; `taken` marks where the last call stopped. Tests can therefore
    // still count or inspect individual writes after taking output.
    for (std::size_t i = taken; i < writes.size(); ++i) {
      all += writes[i];
    }
    taken = writes.size();
    return all;
  }

  // Stores cells straight into screen memory, as a program poking video memory would, so the
  // display is told nothing. The tests follow it with a cursor move, which makes the display
  // compare the model again. Positions count from 1.
  void PutText(int column, int row, std::string_view text, std::uint8_t attribute) {
    // Text may end exactly at the last column: 12 characters from column 69 give 68 + 12 = 80. A
    // failed assertion leaves this helper but not the calling test, so the test carries on without
    // the text.
    ASSERT_LE(static_cast<std::size_t>(column - 1) + text.size(),
              std::size_t{ScreenBuffer::kColumns})
        << "text runs past the row";
    for (char c : text) {
      // Rows lie one after another in memory: column 40 of row 10 is 9 * 80 + 39 = 759.
      const auto index = static_cast<std::size_t>((row - 1) * ScreenBuffer::kColumns + column - 1);
      console.ScreenMemory()[index] = Cell{static_cast<std::uint8_t>(c), attribute};
      ++column;
    }
  }

  std::vector<std::string> writes;
  // Index into `writes` of the first write that TakeOutput has not returned yet.
  std::size_t taken = 0;
  // Set by a test to announce a new size; the display collects it through its resize source.
  std::optional<TerminalSize> resize;
  // Declared after `writes` and `resize`, which its callbacks use, and before the console, which
  // is constructed with it. Members are built in this order and destroyed in reverse, so moving
  // one can leave a reference to something that is not alive.
  TerminalDisplay display;
  FakeKeyboard keyboard;
  Console console;
};

// The terminal shows a window of the model with its colours, and the cursor where the model has
// it. The cursor tells which window: the terminal's cursor cell is the model's, and everything
// around it must then match.
// How a cell's attribute shows on a terminal with these capabilities: the colours where it has
// them (bright ones as bold on 8 colours), else the terminal's own with bold for intensity.
bool ShowsAttribute(const VTermScreenModel::CellView& shown, std::uint8_t attribute,
                    const TerminalCapabilities& capabilities) {
  // The low four bits are the foreground, the next three the background and the top bit is blink.
  // AnsiColour renumbers them for the terminal: attribute 0x1E has foreground 14, which becomes
  // 11, and background 1, which becomes 4.
  const int foreground = AnsiColour(attribute & 0x0F);
  const bool blink = capabilities.blink && (attribute & 0x80) != 0;
  if (!capabilities.colours) {
    // Without colours the cell must keep the terminal's defaults on both sides, so a stray colour
    // sequence fails here. Intensity can then show only as bold, and only where the terminal has
    // bold.
    return shown.foreground == Colour::Default() && shown.background == Colour::Default() &&
           shown.bold == (capabilities.bold && foreground >= 8) && shown.blink == blink;
  }
  // Foreground 14 is index 11. With bright colours it must show as 11 and not bold; on 8 colours
  // it must show as 11 & 7 = 3, with bold carrying the brightness.
  const bool colour = capabilities.brightColours
                          ? shown.foreground == Colour::Indexed(foreground) && !shown.bold
                          : shown.foreground == Colour::Indexed(foreground & 0x07) &&
                                shown.bold == (capabilities.bold && foreground >= 8);
  return colour && shown.background == Colour::Indexed(AnsiColour((attribute >> 4) & 0x07)) &&
         shown.blink == blink;
}

::testing::AssertionResult ShowsModel(const VTermScreenModel& terminal, const ScreenBuffer& screen,
                                      const TerminalCapabilities& capabilities);

::testing::AssertionResult ShowsModel(const VTermScreenModel& terminal, const ScreenBuffer& screen,
                                      bool brightColours = true) {
  // The unnamed capabilities keep their defaults, so this form suits rigs that differ from the
  // default at most in bright colours.
  return ShowsModel(terminal, screen, TerminalCapabilities{.brightColours = brightColours});
}

// A terminal that wraps at once never has its bottom right cell written.
::testing::AssertionResult ShowsModel(const VTermScreenModel& terminal, const ScreenBuffer& screen,
                                      const TerminalCapabilities& capabilities) {
  const int rows = std::min(terminal.Rows(), ScreenBuffer::kRows);
  const int columns = std::min(terminal.Columns(), ScreenBuffer::kColumns);
  // A terminal taller than the model shows it at the bottom, so this many rows above it are
  // skipped. With 43 rows the offset is 18; with 25 or fewer it is 0.
  const int offset = terminal.Rows() - rows;
  const VTermScreenModel::Position cursor = terminal.Cursor();
  // Works the window's first row and column out from the cursor. On 24 rows, model row 25 shown on
  // terminal row 24 gives a top of 25 - 24 + 1 = 2. On 43 rows, model row 3 shown on row 21 gives
  // 3 - (21 - 18) + 1 = 1.
  const int top = screen.CursorRow() - (cursor.row - offset) + 1;
  const int left = screen.CursorColumn() - cursor.column + 1;
  // A misplaced cursor yields a window that hangs over the model's edge. It has to be reported
  // here, before the loops read cells at positions the model does not have.
  if (top < 1 || top + rows - 1 > ScreenBuffer::kRows || left < 1 ||
      left + columns - 1 > ScreenBuffer::kColumns) {
    return ::testing::AssertionFailure()
           << "cursor at " << cursor.column << "," << cursor.row << " for model cursor "
           << screen.CursorColumn() << "," << screen.CursorRow()
           << " puts the window outside the model";
  }
  for (int row = top; row < top + rows; ++row) {
    for (int column = left; column < left + columns; ++column) {
      const Cell& cell = screen.At(column, row);
      const int terminalRow = row - top + 1 + offset;
      const VTermScreenModel::CellView shown = terminal.CellAt(column - left + 1, terminalRow);
      // Writing that corner would wrap and scroll the terminal when autowrap can neither be
      // switched off nor waits at the last column. What the corner shows is then left unchecked.
      // With either capability the cell is compared like the others.
      const bool neverWritten = !capabilities.controlsAutowrap && !capabilities.delaysWrap &&
                                column - left + 1 == terminal.Columns() &&
                                terminalRow == terminal.Rows();
      const bool same = neverWritten || (shown.character == Cp437ToUnicode(cell.character) &&
                                         ShowsAttribute(shown, cell.attribute, capabilities));
      if (!same) {
        return ::testing::AssertionFailure()
               << "model cell " << column << "," << row << " (byte " << int{cell.character}
               << ", attribute " << int{cell.attribute} << ") shows as U+" << std::hex
               << static_cast<std::uint32_t>(shown.character) << " on terminal row " << std::dec
               << terminalRow << " (bold " << shown.bold << ", blink " << shown.blink
               << ", foreground " << shown.foreground.index << ", background "
               << shown.background.index << "): \"" << ToUtf8(terminal.RowText(terminalRow))
               << "\"";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// --- Before the first clear: relative output only ---

TEST(TerminalDisplayBeforeClear, AnEarlyMessageIsPlainTextBelowTheCommandLine) {
  Rig rig;
  rig.console.ConsoleWriteLine("Bad Parameter! Try Again!");
  rig.display.Flush();
  // Comparing the list of writes, not the joined text, also proves that the message went out in a
  // single write.
  EXPECT_EQ(rig.writes, std::vector<std::string>{"Bad Parameter! Try Again!\r\n"});
}

TEST(TerminalDisplayBeforeClear, SendsGlyphsAndCrLfBsAsTheyComeAndColoursOnlyWhenNotNormal) {
  struct Case {
    const char* name;
    std::uint8_t attribute;
    std::string written;
    std::string expected;
  };
  // In the blink case, 0x8C has the top bit set, which gives SGR 5, foreground 12, which becomes
  // 91, and background 0, which becomes 40. Each coloured stretch starts from a reset and ends
  // with one, so CR and LF travel in the terminal's own colours. The text with a zero byte needs
  // an explicit length, because a plain C string would end at that byte.
  const Case cases[] = {
      {"normal colours", 0x07, "ab\r\n\bc", "ab\r\n\bc"},
      {"control bytes as glyphs", 0x07, "\x1b[2J\x01\x7f\xc4", "\u2190[2J\u263a\u2302\u2500"},
      {"byte 0 as a blank", 0x07, std::string("a\0b", 3), "a b"},
      {"the bell is left to Bell()", 0x07, "a\x07z", "az"},
      {"colour around text, reset before controls", 0x1E, "Hi\r\nyo",
       "\x1b[0;93;44mHi\x1b[0m\r\n\x1b[0;93;44myo\x1b[0m"},
      {"blink", 0x8C, "!", "\x1b[0;5;91;40m!\x1b[0m"},
  };
  for (const Case& c : cases) {
    Rig rig;
    // Calls the display directly, without a console. The blank model given to Show does not match
    // the text just written, and that must add nothing: before the first clear the model is not
    // compared with the terminal.
    rig.display.Wrote(c.written, c.attribute);
    rig.display.Show(ScreenBuffer{});
    EXPECT_EQ(rig.TakeOutput(), c.expected) << c.name;
  }
}

TEST(TerminalDisplayBeforeClear, NeverPositionsTheCursorEvenWhenTheModelScrolls) {
  Rig rig;
  std::string expected;
  // Thirty lines on a 25-row model make it scroll several times, yet the expected output is
  // nothing but the lines themselves.
  for (int line = 1; line <= 30; ++line) {
    const std::string text = "line " + std::to_string(line);
    rig.console.ConsoleWriteLine(text);
    expected += text + "\r\n";
  }
  // The cursor move changes the model but must leave no bytes in the output.
  rig.console.MoveCursor(10, 10);
  EXPECT_EQ(rig.TakeOutput(), expected);
}

TEST(TerminalDisplayBeforeClear, TheConsolesNormalColoursAreTheTerminalsOwn) {
  Rig rig({80, 25}, 0x1F);
  rig.console.ConsoleWrite("plain ");
  // Foreground 7 on the normal background 1 is attribute 0x17, which differs from the normal 0x1F
  // and so needs colours: 37 on 44. The text before it is in the normal attribute and goes out
  // bare.
  rig.console.SetForeground(7);
  rig.console.ConsoleWrite("grey");
  EXPECT_EQ(rig.TakeOutput(), "plain \x1b[0;37;44mgrey\x1b[0m");
}

TEST(TerminalDisplayBeforeClear, TheBellRingsOnceInTheSameWrite) {
  Rig rig;
  // The bell byte reaches the display as part of the text and as a call to Bell. The text path
  // drops it, so exactly one is sent.
  rig.console.ConsoleWrite("a\x07");
  rig.display.Flush();
  EXPECT_EQ(rig.writes, std::vector<std::string>{"a\x07"});
}

// --- The first clear ---

TEST(TerminalDisplayFirstClear, TurnsAutowrapOffAndPaintsExplicitBlanksBelowTheShellHistory) {
  VTermScreenModel terminal(80, 25);
  terminal.Feed("$ ls\r\nfile1  file2\r\n$ tavix\r\n");
  Rig rig({80, 25}, 0x1E);
  rig.console.ClearScreen();
  const std::string output = rig.TakeOutput();
  // Searching backwards from position 0 can match only at the start, so this is a starts-with
  // check.
  EXPECT_EQ(output.rfind("\x1b[?7l", 0), 0u) << "autowrap goes off before anything is painted";
  terminal.Feed(output);

  // Must hold before the three lines below index the scrollback. The shell's lines have to be
  // scrolled off, not erased, to be found there.
  ASSERT_GE(terminal.Scrollback().size(), 3u);
  EXPECT_EQ(terminal.Scrollback()[0], U"$ ls");
  EXPECT_EQ(terminal.Scrollback()[1], U"file1  file2");
  EXPECT_EQ(terminal.Scrollback()[2], U"$ tavix");
  EXPECT_TRUE(ShowsModel(terminal, rig.console.Screen()));
  // An erase would leave the terminal's default background; the blanks are painted.
  EXPECT_EQ(terminal.CellAt(80, 25).background, Colour::Indexed(4));
  EXPECT_EQ(terminal.CellAt(1, 1).background, Colour::Indexed(4));
}

TEST(TerminalDisplayFirstClear, ATallTerminalKeepsTheShellHistoryAboveTheModel) {
  VTermScreenModel terminal(132, 43);
  // Fills rows 1 to 42, with the command on row 43. Making room for 25 model rows scrolls 25 lines
  // away, so rows 1 to 17 keep history 26 to 42, row 18 keeps the command, and the model begins on
  // row 19.
  for (int line = 1; line <= 42; ++line) {
    terminal.Feed("history " + std::to_string(line) + "\r\n");
  }
  terminal.Feed("$ tavix");
  Rig rig({132, 43});
  rig.console.ClearScreen();
  rig.PutText(1, 1, "top of the model", 0x1F);
  rig.PutText(69, 25, "bottom right", 0x4E);
  rig.console.MoveCursor(5, 3);
  terminal.Feed(rig.TakeOutput());

  EXPECT_TRUE(ShowsModel(terminal, rig.console.Screen()));
  EXPECT_EQ(terminal.RowText(1).substr(0, 10), U"history 26");
  EXPECT_EQ(terminal.RowText(18).substr(0, 8), U"$ tavix ");
  EXPECT_EQ(terminal.RowText(19).substr(0, 16), U"top of the model");
  EXPECT_EQ(terminal.RowText(43).substr(68, 12), U"bottom right");
  EXPECT_EQ(terminal.RowText(43).substr(80), std::u32string(52, U' '))
      << "nothing is painted past the model's 80 columns";
  // Model row 3 is terminal row 3 + 18 = 21.
  EXPECT_EQ(terminal.Cursor(), (VTermScreenModel::Position{5, 21}));
  ASSERT_EQ(terminal.Scrollback().size(), 25u);
  EXPECT_EQ(terminal.Scrollback()[24], U"history 25");
}

// --- A terminal smaller than the model ---

TEST(TerminalDisplayWindow, AShortTerminalShowsTheRowsAroundTheCursorAndScrollsToFollowIt) {
  VTermScreenModel terminal(80, 24);
  Rig rig({80, 24});
  rig.console.ClearScreen();
  rig.PutText(1, 1, "first", 0x07);
  rig.PutText(1, 2, "second", 0x07);
  rig.PutText(1, 25, "last", 0x07);
  // With 24 rows the window can start at model row 1 or 2. A cursor on row 1 forces the first, and
  // one on row 25 forces the second.
  rig.console.MoveCursor(1, 1);
  const std::string cleared = rig.TakeOutput();
  terminal.Feed(cleared);
  EXPECT_EQ(cleared.find("\x1b[L"), std::string::npos)
      << "a window whose every row is new is painted, not scrolled";
  EXPECT_TRUE(ShowsModel(terminal, rig.console.Screen()));
  EXPECT_EQ(terminal.RowText(1).substr(0, 5), U"first") << "the window moved up to the cursor";
  EXPECT_EQ(terminal.Cursor(), (VTermScreenModel::Position{1, 1}));

  // The window goes from rows 1-24 to rows 2-25. A line feed at the bottom does that and pushes
  // the old top row into the scrollback, which a repaint would not do.
  rig.console.MoveCursor(3, 25);
  const std::string down = rig.TakeOutput();
  terminal.Feed(down);
  EXPECT_TRUE(ShowsModel(terminal, rig.console.Screen()));
  EXPECT_EQ(terminal.RowText(1).substr(0, 6), U"second");
  EXPECT_EQ(terminal.RowText(24).substr(0, 4), U"last");
  ASSERT_FALSE(terminal.Scrollback().empty());
  EXPECT_EQ(terminal.Scrollback().back(), U"first") << "one row down is one scroll";
  EXPECT_LT(down.size(), 200u) << "a scroll, not a repaint of 24 rows";

  // Going back up cannot use a line feed, so the terminal inserts a line at the top and just the
  // row that reappears has to be painted.
  rig.console.MoveCursor(1, 1);
  const std::string up = rig.TakeOutput();
  terminal.Feed(up);
  EXPECT_TRUE(ShowsModel(terminal, rig.console.Screen()));
  EXPECT_NE(up.find("\x1b[L"), std::string::npos) << "one row up inserts one row";
  EXPECT_LT(up.size(), 200u);
}

TEST(TerminalDisplayWindow, ANarrowTerminalFollowsTheCursorSideways) {
  VTermScreenModel terminal(40, 10);
  Rig rig({40, 10});
  rig.console.ClearScreen();
  rig.console.ConsoleWrite("What is the name of your BBS? ");
  // The two texts are 30 and 13 characters long, which leaves the cursor at column 44. For that to
  // be the terminal's column 40, the window must start at column 44 - 40 + 1 = 5, the blank after
  // "What".
  rig.console.ConsoleWrite("Night Owl BBS");
  terminal.Feed(rig.TakeOutput());
  EXPECT_TRUE(ShowsModel(terminal, rig.console.Screen()));
  EXPECT_EQ(terminal.Cursor(), (VTermScreenModel::Position{40, 1}));
  EXPECT_EQ(terminal.RowText(1), U" is the name of your BBS? Night Owl BBS ");

  // The new line puts the cursor back in column 1, so the window has to return to the left edge
  // and repaint the columns it had hidden.
  rig.console.ConsoleWriteLine();
  terminal.Feed(rig.TakeOutput());
  EXPECT_TRUE(ShowsModel(terminal, rig.console.Screen()));
  EXPECT_EQ(terminal.RowText(1).substr(0, 11), U"What is the");
}

// --- Model bytes are only ever glyphs ---

TEST(TerminalDisplayCells, ControlBytesInCellsReachTheTerminalOnlyAsGlyphs) {
  VTermScreenModel terminal(80, 25);
  Rig rig;
  rig.console.ClearScreen();
  rig.PutText(1, 1, "Above", 0x07);
  // In screen memory even CR, LF, BS and the bell byte are glyphs, unlike in written text. The
  // literal is split before "1m" because a hex escape takes in each hex digit that follows it.
  rig.PutText(1, 2,
              "CD \x1b[2J\x1b]0;x\x07\r\n\b\x0e\x9b"
              "1m",
              0x1F);
  rig.PutText(1, 3, std::string("\0\x7f\xc4\xff", 4), 0x07);
  rig.console.MoveCursor(1, 4);
  rig.console.SetForeground(14);
  // Tries the same through the console's write path: an escape byte there must also become an
  // arrow glyph, or the terminal would home its cursor or reset. The split keeps "c" out of the
  // hex escape.
  rig.console.ConsoleWrite(
      "\x1b[H\x1b"
      "c");
  const std::string output = rig.TakeOutput();
  terminal.Feed(output);

  EXPECT_EQ(output.find('\x07'), std::string::npos);
  EXPECT_EQ(terminal.Bells(), 0);
  EXPECT_TRUE(ShowsModel(terminal, rig.console.Screen()));
  EXPECT_EQ(terminal.RowText(1).substr(0, 5), U"Above");
  EXPECT_EQ(terminal.RowText(2).substr(0, 20),
            U"CD \u2190[2J\u2190]0;x\u2022\u266a\u25d9\u25d8\u266b\u00a21m");
  EXPECT_EQ(terminal.RowText(3).substr(0, 4), U" \u2302\u2500\u00a0");
  EXPECT_EQ(terminal.RowText(4).substr(0, 5), U"\u2190[H\u2190c");
}

// --- Show: a diff of model against shadow ---

class TerminalDisplayDiff : public ::testing::Test {
 protected:
  // Throws the first clear's output away, so each test starts from a blank screen the display
  // already knows, with the cursor at the top left and attribute 0x07 current, and sees just its
  // own differences.
  void SetUp() override {
    rig.console.ClearScreen();
    rig.TakeOutput();
  }

  Rig rig;
};

TEST_F(TerminalDisplayDiff, OnlyChangedCellsAreSentWithAnSgrOnlyWhenTheAttributeChanges) {
  rig.PutText(40, 10, "X", 0x07);
  rig.console.MoveCursor(1, 1);
  EXPECT_EQ(rig.TakeOutput(), "\x1b[10;40HX\x1b[H");

  // The X beside these cells is unchanged and is not sent again. W shares the attribute of YZ, so
  // no second colour sequence comes before it.
  rig.PutText(41, 10, "YZ", 0x1E);
  rig.PutText(80, 12, "W", 0x1E);
  rig.console.MoveCursor(1, 1);
  EXPECT_EQ(rig.TakeOutput(), "\x1b[10;41H\x1b[93;44mYZ\x1b[12;80HW\x1b[H");

  rig.console.MoveCursor(1, 1);
  rig.display.Flush();
  // The count is taken after a flush, so what follows is measured against an output with nothing
  // pending.
  const std::size_t writes = rig.writes.size();
  rig.console.MoveCursor(1, 1);
  rig.display.Flush();
  EXPECT_EQ(rig.writes.size(), writes) << "nothing changed, nothing written";
}

TEST_F(TerminalDisplayDiff, CursorMovesAreTheShortestAndSkippedWhenAlreadyThere) {
  struct Case {
    const char* name;
    int cursorColumn, cursorRow;
    int cellColumn, cellRow;
    std::string expected;
  };
  // Each expected string has the move to the cell, the X, and the move back. For "forward on the
  // row", 10 forward reaches column 20, X leaves the cursor at 21, and 11 back returns to 10. Two
  // known blanks cost 2 bytes where a forward sequence costs 4. A glyph in column 80 does not
  // advance the cursor, so nothing follows it there.
  const Case cases[] = {
      {"forward on the row", 10, 5, 20, 5, "\x1b[10CX\x1b[11D"},
      {"over two known blanks in the current colours", 10, 5, 12, 5, "  X\x1b[3D"},
      {"to column 1", 10, 5, 1, 5, "\rX\x1b[8C"},
      {"one back", 10, 5, 9, 5, "\bX"},
      {"far back on the row", 70, 5, 3, 5, "\x1b[3GX\x1b[66C"},
      {"straight down", 10, 5, 10, 8, "\x1b[3BX\x1b[3A\b"},
      {"straight up", 10, 8, 10, 5, "\x1b[3AX\x1b[3B\b"},
      {"already there", 10, 5, 10, 5, "X\b"},
      {"the last column keeps the cursor", 80, 3, 80, 3, "X"},
      {"from the last column", 80, 3, 1, 4, "\x1b[4HX\x1b[3;80H"},
  };
  for (const Case& c : cases) {
    rig.console.MoveCursor(static_cast<std::uint8_t>(c.cursorColumn),
                           static_cast<std::uint8_t>(c.cursorRow));
    rig.TakeOutput();
    rig.PutText(c.cellColumn, c.cellRow, "X", 0x07);
    // Moves the cursor to where the model already has it, simply to make the display notice the
    // poked cell.
    rig.console.MoveCursor(static_cast<std::uint8_t>(c.cursorColumn),
                           static_cast<std::uint8_t>(c.cursorRow));
    EXPECT_EQ(rig.TakeOutput(), c.expected) << c.name;
    // Blanks the cell again and goes home, so that the next case starts from the same known
    // screen. The case that rewrites known blanks depends on this.
    rig.PutText(c.cellColumn, c.cellRow, " ", 0x07);
    rig.console.MoveCursor(1, 1);
    rig.TakeOutput();
  }
}

TEST_F(TerminalDisplayDiff, AConsoleLineCostsItsLength) {
  rig.console.ConsoleWriteLine("Hello");
  // The rest of the row already shows blanks in this attribute, so just the word and the move to
  // row 2 are sent.
  EXPECT_EQ(rig.TakeOutput(), "Hello\x1b[2H");
  rig.console.SetForeground(14);
  rig.console.ConsoleWrite("Sure?");
  // The background is already current, so the sequence names the foreground alone.
  EXPECT_EQ(rig.TakeOutput(), "\x1b[93mSure?");
}

TEST_F(TerminalDisplayDiff, ARunRepeatsWhereTheRepeatIsShorter) {
  // A repeat costs one glyph and its sequence: eight '=' take 1 + 4 = 5 bytes instead of 8, and
  // the ten blanks below also take 5 instead of 10. Three box glyphs take 3 + 4 = 7 bytes instead
  // of 9.
  rig.PutText(1, 3, std::string(8, '='), 0x07);
  rig.PutText(1, 4, std::string(10, ' '), 0x70);
  rig.PutText(1, 5,
              "\xcd\xcd\xcd"
              "aaaaa",
              0x07);
  rig.console.MoveCursor(1, 1);
  // Five 'a' cost as much as "a\x1b[4b": written out. Three box glyphs of 3 bytes each repeat.
  EXPECT_EQ(rig.TakeOutput(),
            "\x1b[3H=\x1b[7b\x1b[4H\x1b[30;47m \x1b[9b\x1b[5H\x1b[37;40m\u2550\x1b[2baaaaa\x1b[H");

  // The LF goes out in the colours of the row it brings in, then that row's blanks repeat.
  rig.console.MoveCursor(1, 25);
  rig.console.SetForeground(14);
  rig.console.ConsoleWrite("Hi");
  rig.TakeOutput();
  rig.console.SetForeground(10);
  // The line feed on row 25 scrolls the model. One blank and 79 repeats then fill the new row's 80
  // columns.
  rig.console.ConsoleWriteLine();
  EXPECT_EQ(rig.TakeOutput(), "\r\x1b[92m\n \x1b[79b\r");
}

TEST(TerminalDisplayLanguage, ATerminalThatErasesInTheCurrentColoursGetsNoScrolledInBlanks) {
  // Runs with and without repeats, because the blanks would otherwise be sent in one of two forms;
  // neither may appear.
  for (const bool repeats : {true, false}) {
    VTermScreenModel terminal(80, 25);
    Rig rig({}, 0x07,
            TerminalCapabilities{.repeatsCharacters = repeats, .erasesInCurrentColours = true});
    rig.console.ClearScreen();
    rig.console.MoveCursor(1, 25);
    rig.console.SetForeground(0x1E);
    rig.console.ConsoleWrite("Hi");
    // Takes "Hi" on its own, so that its attribute is already the terminal's current one when the
    // line feed brings in the new row.
    terminal.Feed(rig.TakeOutput());
    rig.console.ConsoleWrite("\r\nnext");
    const std::string output = rig.TakeOutput();
    EXPECT_EQ(output, "\r\nnext") << "the row came in blank in these colours";
    terminal.Feed(output);
    EXPECT_TRUE(ShowsModel(terminal, rig.console.Screen())) << repeats;
  }
}

TEST_F(TerminalDisplayDiff, AScrollPaintsTheOldScreenThenScrollsNatively) {
  rig.console.MoveCursor(1, 25);
  rig.TakeOutput();
  // After "next", one blank and 75 repeats complete the 80 columns, and the cursor then returns to
  // column 5.
  rig.console.ConsoleWrite("end\r\nnext");
  // "end" lands on row 25 before the LF moves it up; the new bottom row is painted in full,
  // its blanks as one blank and a repeat.
  EXPECT_EQ(rig.TakeOutput(), "end\r\nnext \x1b[75b\x1b[5G");
}

TEST_F(TerminalDisplayDiff, AWrapAtTheLastCellScrollsOnce) {
  rig.console.MoveCursor(75, 25);
  rig.TakeOutput();
  // "12345" fills columns 75 to 79 and the 6 belongs in column 80. It is sent after the scroll, by
  // which time its row is row 24.
  rig.console.ConsoleWrite("123456");
  // The PC writes the last cell and then scrolls, so that cell is painted on row 24.
  EXPECT_EQ(rig.TakeOutput(), "12345\r\n\x1b[24;80H6\x1b[B\r \x1b[79b\r");
}

// --- The whole picture through a terminal emulator ---

class TerminalDisplayPicture : public ::testing::TestWithParam<TerminalSize> {};

TEST_P(TerminalDisplayPicture, TheTerminalShowsTheModelThroughClearsScrollsAndScreenMemory) {
  const TerminalSize size = GetParam();
  VTermScreenModel terminal(size.columns, size.rows);
  Rig rig(size);
  // Text sent before the clear goes out relative to the cursor, so this also covers the change
  // from that mode to painting.
  rig.console.ConsoleWriteLine("starting");
  rig.console.SetForeground(0x1F);
  rig.console.ClearScreen();
  rig.PutText(1, 1, "\xda\xc4\xc4\xc4\xbf", 0x1E);
  // The literal is split because E is a hex digit and would be read as part of the escape.
  rig.PutText(76, 1,
              "\xb3"
              "END",
              0x8C);
  // Every column different, so a clipped column cannot pass for another one.
  std::string ruler;
  // The characters run from '0' to 'Z' and repeat after 43 columns. The narrowest window here has
  // 40 columns and can be at most 40 out of place, so a wrong offset cannot line up with a repeat.
  for (int column = 0; column < ScreenBuffer::kColumns; ++column) {
    ruler.push_back(static_cast<char>('0' + column % 43));
  }
  rig.PutText(1, 10, ruler, 0x3F);
  for (int line = 1; line <= 30; ++line) {
    rig.console.SetForeground(static_cast<std::uint8_t>(line % 16));
    rig.console.ConsoleWriteLine("Line " + std::to_string(line) +
                                 std::string(static_cast<std::size_t>(line * 3), '.'));
    terminal.Feed(rig.TakeOutput());
    ASSERT_TRUE(ShowsModel(terminal, rig.console.Screen())) << "after line " << line;
  }
  // 85 characters fill a row and run 5 cells into the next.
  rig.console.ConsoleWrite(std::string(85, '\xb1'));
  rig.console.MoveCursor(40, 12);
  terminal.Feed(rig.TakeOutput());
  EXPECT_TRUE(ShowsModel(terminal, rig.console.Screen()));

  // This clear comes while the display already keeps a shadow, so it takes a different route from
  // the first one.
  rig.console.ClearScreen();
  rig.console.ConsoleWrite("again");
  terminal.Feed(rig.TakeOutput());
  EXPECT_TRUE(ShowsModel(terminal, rig.console.Screen()));
}

// In order: the model's own size, one row too few, larger both ways, smaller both ways, and
// slightly larger. Together they cover a window that moves down, one that also moves sideways, and
// rows left above the model.
INSTANTIATE_TEST_SUITE_P(Sizes, TerminalDisplayPicture,
                         ::testing::Values(TerminalSize{80, 25}, TerminalSize{80, 24},
                                           TerminalSize{132, 43}, TerminalSize{40, 20},
                                           TerminalSize{100, 30}),
                         [](const ::testing::TestParamInfo<TerminalSize>& param) {
                           // Test names may hold just letters, digits and underscores, so the size
                           // is joined with an "x".
                           return std::to_string(param.param.columns) + "x" +
                                  std::to_string(param.param.rows);
                         });

// Random console operations, each step checked against the model on the terminal emulator.
class ConsoleScript {
 public:
  // One seed gives the same steps on each run of a build, so the step number in a failure is
  // enough to find the operation again.
  explicit ConsoleScript(std::uint32_t seed) : random_(seed) {}

  void Step(Console& console) {
    switch (Below(8)) {
      case 0:
        console.ConsoleWrite(Text());
        break;
      case 1:
        console.ConsoleWriteLine(Text());
        break;
      case 2:
        console.SetForeground(static_cast<std::uint8_t>(Below(32)));
        break;
      case 3:
        console.RestoreNormalColours();
        break;
      case 4:  // off the screen now and then, which changes nothing
        // Columns run from 0 to 82 and rows from 0 to 26, one step or more beyond the valid 1-80
        // and 1-25 on both sides.
        console.MoveCursor(static_cast<std::uint8_t>(Below(83)),
                           static_cast<std::uint8_t>(Below(27)));
        break;
      case 5:
        // One chance in six on top of one in eight keeps clears rare, so that differences build up
        // over many steps between them.
        if (Below(6) == 0) {
          console.ClearScreen();
        }
        break;
      case 6:  // scrolls from the bottom row
        console.MoveCursor(static_cast<std::uint8_t>(1 + Below(80)), 25);
        console.ConsoleWriteLine(Text());
        break;
      default:
        // Poking memory tells the display nothing, so the cursor is then moved to its own position
        // to have the cells compared.
        Poke(console.ScreenMemory());
        console.MoveCursor(static_cast<std::uint8_t>(console.Screen().CursorColumn()),
                           static_cast<std::uint8_t>(console.Screen().CursorRow()));
    }
  }

 private:
  // Gives 0 to limit - 1; a limit of 0 would divide by zero.
  std::uint32_t Below(std::uint32_t limit) { return static_cast<std::uint32_t>(random_() % limit); }

  // Mostly letters and blanks, some control bytes and box-drawing glyphs.
  std::string Text() {
    static constexpr std::string_view kBytes = "abc  XYZ   19\r\n\b\xc4\xb3\xdb\x01";
    // Lengths run from 0 to 89, so the text can be empty or longer than a row. CR and LF are drawn
    // separately, so each also turns up without the other.
    std::string text(Below(90), ' ');
    for (char& c : text) {
      c = kBytes[Below(static_cast<std::uint32_t>(kBytes.size()))];
    }
    return text;
  }

  // A run of cells in one attribute, blink included, as a program writes screen memory.
  void Poke(std::span<Cell> cells) {
    // A run of 1 to 120 cells may start anywhere and cross into the next row. The loop's bound
    // cuts it off at the end of the screen.
    const std::uint32_t start = Below(static_cast<std::uint32_t>(cells.size()));
    const std::uint32_t length = 1 + Below(120);
    const Cell cell{static_cast<std::uint8_t>(Below(2) == 0 ? ' ' : 'A' + Below(26)),
                    static_cast<std::uint8_t>(Below(256))};
    for (std::uint32_t i = start; i < std::min<std::size_t>(start + length, cells.size()); ++i) {
      cells[i] = cell;
    }
  }

  std::mt19937 random_;
};

// Capabilities not named here, such as bold and blink, keep their defaults, so intensity is still
// checked on this terminal.
constexpr TerminalCapabilities kVt100{.repeatsCharacters = false,
                                      .brightColours = false,
                                      .colours = false,
                                      .insertsLines = false,
                                      .movesToColumn = false,
                                      .showsCursor = false};

// The first sequence in `output` that needs what the terminal lacks, or nothing.
std::string SequencesItLacks(const std::string& output, const TerminalCapabilities& capabilities) {
  // Group 1 catches the parameters, including the "?" of private modes, and group 2 the final
  // letter that names the command.
  const std::regex sequence("\x1b\\[([?0-9;]*)([A-Za-z])");
  for (auto it = std::sregex_iterator(output.begin(), output.end(), sequence);
       it != std::sregex_iterator(); ++it) {
    const std::string parameters = (*it)[1].str();
    const char final = (*it)[2].str()[0];
    // Matches a parameter that begins with 3, 4 or 9, such as 37, 44 or 93. Reset 0, bold 1 and
    // blink 5 do not match, so they stay allowed without colours.
    const bool colour = final == 'm' && std::regex_search(parameters, std::regex("(^|;)[349]"));
    const bool lacking = (final == 'b' && !capabilities.repeatsCharacters) ||
                         (final == 'L' && !capabilities.insertsLines) ||
                         (final == 'G' && !capabilities.movesToColumn) ||
                         (parameters == "?7" && !capabilities.controlsAutowrap) ||
                         (parameters == "?25" && !capabilities.showsCursor) ||
                         (colour && !capabilities.colours);
    if (lacking) {
      // Leaves the escape byte out, so that printing a failure does not send a live sequence to
      // the developer's terminal.
      return it->str().substr(1);
    }
  }
  return {};
}

TEST(TerminalDisplayRandom, ConsoleOperationsAlwaysShowTheModel) {
  struct Case {
    TerminalSize size;
    TerminalCapabilities capabilities;
    std::uint8_t normalAttribute;
  };
  // The 12-row cases show less than half of the model, so the window moves far more often than
  // with 24 rows. The other cases pair sizes with what a terminal can or cannot do.
  const Case cases[] = {
      {{80, 25}, {}, 0x07},
      {{80, 25}, {.repeatsCharacters = false, .brightColours = false}, 0x1F},
      {{80, 24}, {.brightColours = false}, 0x07},
      {{40, 20}, {}, 0x07},
      {{100, 30}, {}, 0x70},
      {{80, 25}, {.erasesInCurrentColours = true}, 0x07},
      {{80, 24}, {.repeatsCharacters = false, .erasesInCurrentColours = true}, 0x1F},
      {{40, 20}, {.brightColours = false, .erasesInCurrentColours = true}, 0x70},
      // A terminal of unknown type: autowrap on and wrapping at once, no REP, 8 colours.
      {{80, 25}, TerminalCapabilities::ConservativeAnsi(), 0x07},
      {{80, 12}, TerminalCapabilities::ConservativeAnsi(), 0x1F},
      // A VT100: no colours, no insert line, no cursor to a column.
      {{80, 12}, kVt100, 0x07},
      // screen and tmux: autowrap that cannot be switched off, but waits at the last column.
      {{80, 12},
       {.repeatsCharacters = false, .brightColours = false, .controlsAutowrap = false},
       0x07},
  };
  constexpr int kSteps = 300;
  for (const Case& c : cases) {
    VTermScreenModel terminal(c.size.columns, c.size.rows);
    Rig rig(c.size, c.normalAttribute, c.capabilities);
    // Painting starts with the first clear; before it the terminal need not match the model, and
    // the check would fail at once.
    rig.console.ClearScreen();
    ConsoleScript script(/*seed=*/20261223);
    for (int step = 1; step <= kSteps; ++step) {
      script.Step(rig.console);
      const std::string output = rig.TakeOutput();
      terminal.Feed(output);
      // Checking after each step, and stopping at the first mismatch, names the operation that
      // caused it; later output builds on a picture that is already wrong.
      ASSERT_TRUE(ShowsModel(terminal, rig.console.Screen(), c.capabilities))
          << c.size.columns << "x" << c.size.rows << " after step " << step;
      ASSERT_EQ(SequencesItLacks(output, c.capabilities), "")
          << c.size.columns << "x" << c.size.rows << " after step " << step;
    }
  }
}

TEST(TerminalDisplayColours, CellsShowInSixteenColoursWithAnExplicitBackground) {
  VTermScreenModel terminal(80, 25);
  Rig rig;
  rig.console.ClearScreen();
  rig.PutText(1, 1, "\xc4", 0x1E);
  rig.PutText(2, 1, "B", 0x8C);
  rig.PutText(3, 1, "g", 0x07);
  rig.PutText(4, 1, "r", 0x74);
  rig.console.MoveCursor(1, 2);
  terminal.Feed(rig.TakeOutput());

  const auto yellowOnBlue = terminal.CellAt(1, 1);
  EXPECT_EQ(yellowOnBlue.character, U'\u2500');
  // PC attributes count blue as 1 and red as 4, while ANSI has them the other way round. Yellow 14
  // therefore becomes 11 and the blue background 1 becomes 4.
  EXPECT_EQ(yellowOnBlue.foreground, Colour::Indexed(11));
  EXPECT_EQ(yellowOnBlue.background, Colour::Indexed(4));
  EXPECT_FALSE(yellowOnBlue.blink);
  const auto blinkingLightRed = terminal.CellAt(2, 1);
  EXPECT_EQ(blinkingLightRed.foreground, Colour::Indexed(9));
  // The top bit of 0x8C is blink and must not turn into a bright background.
  EXPECT_EQ(blinkingLightRed.background, Colour::Indexed(0));
  EXPECT_TRUE(blinkingLightRed.blink);
  const auto grey = terminal.CellAt(3, 1);
  EXPECT_EQ(grey.foreground, Colour::Indexed(7));
  EXPECT_EQ(grey.background, Colour::Indexed(0));
  EXPECT_FALSE(grey.blink);
  const auto redOnGrey = terminal.CellAt(4, 1);
  EXPECT_EQ(redOnGrey.foreground, Colour::Indexed(1));
  EXPECT_EQ(redOnGrey.background, Colour::Indexed(7));
  EXPECT_EQ(terminal.Cursor(), (VTermScreenModel::Position{1, 2}));
}

// --- What the terminal understands ---

TEST(TerminalDisplayLanguage, WithoutRepEveryBlankIsWrittenOut) {
  VTermScreenModel terminal(80, 25);
  Rig rig({}, 0x07, TerminalCapabilities{.repeatsCharacters = false});
  rig.console.ClearScreen();
  rig.console.MoveCursor(1, 25);
  rig.console.SetForeground(10);
  rig.console.ConsoleWrite("end\r\nnext");
  const std::string output = rig.TakeOutput();
  terminal.Feed(output);
  EXPECT_EQ(output.find("\x1b[75b"), std::string::npos);
  // "next" and 76 blanks make up the row's 80 columns, written as one unbroken stretch.
  EXPECT_NE(output.find("next" + std::string(76, ' ')), std::string::npos);
  EXPECT_TRUE(ShowsModel(terminal, rig.console.Screen()));
}

TEST(TerminalDisplayLanguage, OnEightColoursBrightIsBold) {
  Rig rig({}, 0x07, TerminalCapabilities{.brightColours = false});
  rig.console.ClearScreen();
  rig.TakeOutput();
  rig.console.SetForeground(14);
  rig.console.ConsoleWrite("Sure?");
  // Colour 14 becomes 11, sent as bold 1 with colour 30 + 3.
  EXPECT_EQ(rig.TakeOutput(), "\x1b[1;33mSure?");
}

TEST(TerminalDisplayLanguage, GlyphsGoOutInTheTerminalsCharset) {
  Rig rig({}, 0x07, {}, GlyphTable::Ascii());
  rig.console.ConsoleWrite("\xda\xc4\xbf");  // before the first clear: relative output
  rig.console.ClearScreen();
  rig.PutText(1, 2, "\xb3\x82\xdb\x1b", 0x07);
  rig.console.MoveCursor(1, 3);
  const std::string output = rig.TakeOutput();
  EXPECT_EQ(output.substr(0, 3), "+-+");
  EXPECT_NE(output.find("|e#<"), std::string::npos);
  // The cast matters where char is signed: bytes from 0x80 up would be negative there and never be
  // caught.
  EXPECT_TRUE(std::none_of(output.begin(), output.end(),
                           [](char c) { return static_cast<std::uint8_t>(c) >= 0x80; }));
}

// --- Buffering ---

TEST(TerminalDisplayBuffering, OutputWaitsForTheFlushAndGoesOutInOneWriteWithTheBellInIt) {
  VTermScreenModel terminal(80, 25);
  Rig rig;
  rig.console.ClearScreen();
  rig.console.ConsoleWriteLine("What is the status of CD A ?");
  rig.console.ConsoleWrite("Beep\x07!");
  EXPECT_TRUE(rig.writes.empty());
  rig.display.Flush();
  ASSERT_EQ(rig.writes.size(), 1u);
  EXPECT_NE(rig.writes[0].find('\x07'), std::string::npos);
  // Queues the key first, so that AwaitKey finds one waiting.
  rig.keyboard.Type("1");
  rig.console.AwaitKey();
  EXPECT_EQ(rig.writes.size(), 1u) << "nothing new, nothing sent before the key";
  // Nothing has been taken from this rig yet, so this returns the whole output, and the emulator
  // counts the bells in it.
  terminal.Feed(rig.TakeOutput());
  EXPECT_EQ(terminal.Bells(), 1);
  EXPECT_TRUE(ShowsModel(terminal, rig.console.Screen()));
}

// What a display hands its sink, call by call.
struct RecordingSink : OutputSink {
  // Empty calls are dropped here but kept in SendNow. So `soon` counts the operations that
  // produced output, while `now` shows that a flush arrives even with nothing to send.
  void SendSoon(std::string_view bytes) override {
    if (!bytes.empty()) {
      soon.emplace_back(bytes);
    }
  }
  void SendNow(std::string_view bytes) override { now.emplace_back(bytes); }

  std::vector<std::string> soon;
  std::vector<std::string> now;
};

TEST(TerminalDisplayBuffering, EachOperationHandsItsOutputToTheSinkAndAFlushSendsNow) {
  RecordingSink sink;
  // The resize source is an empty function, and calling one throws, so this also requires the
  // display to work without a source.
  TerminalDisplay display(sink, TerminalSize{}, ResizeSource{});
  FakeKeyboard keyboard;
  Console console(display, keyboard);
  console.ClearScreen();
  console.ConsoleWrite("Hi");
  // After "Hi" the terminal's cursor is already in column 3, so the third operation yields no
  // bytes.
  console.MoveCursor(3, 1);
  ASSERT_EQ(sink.soon.size(), 2u) << "nothing for an operation that changed nothing";
  EXPECT_EQ(sink.soon[1], "Hi");
  EXPECT_TRUE(sink.now.empty());
  display.Flush();
  EXPECT_EQ(sink.now, std::vector<std::string>{""})
      << "the flush reaches the sink, which sends what it holds";
}

TEST(TerminalDisplayBuffering, ALargeOutputIsSentBeforeShow) {
  Rig rig;
  const std::string text(300000, 'x');
  rig.display.Wrote(text, 0x07);
  EXPECT_FALSE(rig.writes.empty()) << "a runaway text must not pile up";
  // The text taken afterwards must equal the input exactly, which shows that sending it in parts
  // neither loses nor repeats anything.
  rig.display.Show(ScreenBuffer{});
  EXPECT_EQ(rig.TakeOutput(), text);
}

TEST(TerminalDisplayBuffering, ManyOperationsWithNoFlushAreSentInPieces) {
  Rig rig;
  rig.console.ClearScreen();
  for (int line = 0; line < 3000; ++line) {
    // Each line has between 66 and 69 characters, so the stream comes to roughly 200,000 bytes
    // although no single operation is large.
    rig.console.ConsoleWriteLine("Line " + std::to_string(line) + std::string(60, '.'));
  }
  EXPECT_FALSE(rig.writes.empty()) << "a long stream of small operations must not pile up";
}

// --- Resize and repaint ---

TEST(TerminalDisplayResize, ANewSizeIsAdoptedAtShowAndTheVisibleRegionRepainted) {
  const TerminalSize sizes[] = {{80, 30}, {60, 20}, {132, 43}, {80, 24}};
  for (const TerminalSize& size : sizes) {
    VTermScreenModel terminal(80, 25);
    Rig rig;
    rig.console.ClearScreen();
    rig.PutText(1, 1, "first row", 0x1E);
    rig.PutText(1, 25, std::string(80, '\xdb'), 0x0C);
    rig.console.MoveCursor(70, 10);
    terminal.Feed(rig.TakeOutput());

    // Changes the emulator alone; the display learns of it through `resize` below, at its next
    // Show.
    terminal.Resize(size.columns, size.rows);
    // What a terminal may keep of the old rows after a window change, anywhere.
    terminal.Feed("\x1b[1;1Hold\x1b[" + std::to_string(size.rows) + ";" +
                  std::to_string(size.columns - 4) + "Hstale");
    // The leftovers lie in the top left corner and in the last five columns of the bottom row. On
    // 132x43 both are outside the model's area, so repainting the model alone would not remove
    // them.
    rig.resize = size;
    rig.console.MoveCursor(70, 11);
    terminal.Feed(rig.TakeOutput());
    EXPECT_TRUE(ShowsModel(terminal, rig.console.Screen())) << size.columns << "x" << size.rows;
    // Looks at whole terminal rows, because ShowsModel compares nothing beyond the model's window.
    for (int row = 1; row <= size.rows; ++row) {
      EXPECT_EQ(ToUtf8(terminal.RowText(row)).find("stale"), std::string::npos) << row;
      EXPECT_EQ(ToUtf8(terminal.RowText(row)).find("old"), std::string::npos) << row;
    }

    // Two cells just left of the cursor need a few bytes, so a second full repaint would far
    // exceed the limit.
    rig.PutText(68, 11, "ab", 0x07);
    rig.console.MoveCursor(70, 11);
    EXPECT_LT(rig.TakeOutput().size(), 40u) << "repainted once, then diffs again";
  }
}

TEST(TerminalDisplayRepaint, RepaintRestoresAScreenAnotherProgramChanged) {
  VTermScreenModel terminal(80, 25);
  Rig rig;
  rig.console.ClearScreen();
  rig.PutText(10, 10, "menu \xcd\xcd", 0x1F);
  rig.console.MoveCursor(12, 10);
  terminal.Feed(rig.TakeOutput());

  // Stands for another program that resets the colours, turns autowrap on, hides the cursor and
  // replaces the picture, which makes the display's shadow wrong throughout.
  terminal.Feed("\x1b[0m\x1b[?7h\x1b[?25l\x1b[2J\x1b[Hjob stopped\r\n$ fg");
  // The size is the same as before, yet reporting it must still cause a full repaint; this is how
  // the display is told that the terminal may show anything.
  rig.resize = TerminalSize{80, 25};
  rig.display.Show(rig.console.Screen());
  const std::string output = rig.TakeOutput();
  // Autowrap and the cursor's visibility have to be set again as well, since the other program
  // changed both.
  EXPECT_NE(output.find("\x1b[?7l"), std::string::npos);
  EXPECT_NE(output.find("\x1b[?25h"), std::string::npos);
  terminal.Feed(output);
  EXPECT_TRUE(ShowsModel(terminal, rig.console.Screen()));
}

TEST(TerminalDisplayRepaint, BeforeTheFirstClearThereIsNothingToRepaint) {
  Rig rig;
  rig.console.ConsoleWrite("typed so far");
  rig.TakeOutput();
  rig.resize = TerminalSize{80, 25};
  rig.display.Show(rig.console.Screen());
  // Text before the first clear is not tracked as a picture, so a reported size must not clear the
  // user's terminal.
  EXPECT_EQ(rig.TakeOutput(), "");
}

}  // namespace
}  // namespace tavix
