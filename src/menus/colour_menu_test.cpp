/*
 * Checks main.clr on three levels: the exact bytes of single rows, the byte length of each header
 * and footer line, and the picture a terminal model shows. Expected rows are written readably,
 * with ESC and box glyphs, and Cp437Bytes turns them into the bytes of the file. The terminal test
 * goes the other way and translates the file to UTF-8 before feeding it. Both themes run through
 * the same cases, since they differ in widths as well as colours.
 */
#include "menus/colour_menu.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "menus/testing/cp437_notation.h"
#include "platform/fakes/in_memory_file_system.h"
#include "platform/testing/vterm_screen.h"
#include "platform/text/cp437.h"

namespace tavix {
namespace {

std::string Spaces(std::size_t count) {
  return std::string(count, ' ');
}

// Only lines closed by CR LF are returned; text after the last line end would be left out.
std::vector<std::string> LinesOf(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(bytes.substr(start, end - start));
  }
  return lines;
}

// Takes the key first, as a row shows it, whereas CdEntry starts with the name. The other fields
// are fixed because they do not appear in a row.
CdEntry Entry(std::string key, std::string name, CdStatus status) {
  return CdEntry{std::move(name), std::move(key), "C:\\EZ.CFG", "10", "E", status};
}

struct ColourMenu : testing::Test {
  InMemoryFileSystem files;

  // The one row the entry adds, without its CR LF.
  std::string RowOf(const CdEntry& entry, MenuTheme theme) {
    // Starting again replaces the file left by the previous call, so the size taken next is
    // exactly where the new row begins.
    StartColourMenu(files, "", theme);
    const std::size_t header = files.ReadFile(kColourMenuFile).size();
    AppendColourMenuEntry(files, entry, theme);
    const std::string row = files.ReadFile(kColourMenuFile).substr(header);
    EXPECT_TRUE(row.ends_with("\r\n"));
    return row.substr(0, row.size() - 2);
  }
};

TEST_F(ColourMenu, RowsPadKeyAndNameToTheirColumnsAndMarkOnlineCds) {
  const std::string standardStart = "ESC[14CESC[0;36m│ ESC[0;1m░ESC[0;1;47m   ESC[0;30;47m[";
  const std::string standardEnd = "   ESC[0;1;30m█ ESC[0;36m│";
  const std::string standardBlink = "ESC[0;5;31;47m ";
  const std::string redStart = "ESC[14C│ESC[0;1;31;41m░   ESC[0;1;41m[";
  const std::string redEnd = "    ESC[0;1;31;41m▒ESC[1CESC[0;1;36m│";
  const std::string redBlink = "   ESC[0;1;5;41m";
  const std::string name22(22, 'n');
  struct Case {
    // The two strings below hold only the middle of the row, from the key to the status; the
    // theme's start and end are added in the loop.
    CdEntry entry;
    std::string standard;
    std::string red;
  };
  // The pads follow from the text lengths: "A" leaves 8 - 1 = 7 blanks and "Shareware 1" leaves 22
  // - 11 = 11. A key of 8 and a name of 22 characters leave none. The mark between name and pad is
  // one column wide in the standard theme and three in the red one, whether or not it blinks.
  const Case cases[] = {
      {Entry("A", "Shareware 1", CdStatus::kOffline),
       "A]" + Spaces(7) + "Shareware 1" + " " + Spaces(11) + "*OFF",
       "A]" + Spaces(7) + "Shareware 1" + "   " + Spaces(11) + "*OFF"},
      {Entry("A", "Shareware 1", CdStatus::kOnline),
       "A]" + Spaces(7) + "Shareware 1" + standardBlink + Spaces(11) + "*ON ",
       "A]" + Spaces(7) + "Shareware 1" + redBlink + Spaces(11) + "*ON "},
      {Entry("A", "Shareware 1", CdStatus::kRequest),
       "A]" + Spaces(7) + "Shareware 1" + " " + Spaces(11) + "*REQ",
       "A]" + Spaces(7) + "Shareware 1" + "   " + Spaces(11) + "*REQ"},
      {Entry("ABCDEFGH", name22, CdStatus::kOffline), "ABCDEFGH]" + name22 + " " + "*OFF",
       "ABCDEFGH]" + name22 + "   " + "*OFF"},
      {Entry("", "N", CdStatus::kOnline),
       "]" + Spaces(8) + "N" + standardBlink + Spaces(21) + "*ON ",
       "]" + Spaces(8) + "N" + redBlink + Spaces(21) + "*ON "},
      {Entry("K", "", CdStatus::kOffline), "K]" + Spaces(7) + " " + "CD Name?OFF",
       "K]" + Spaces(7) + "   " + "CD Name?OFF"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RowOf(c.entry, MenuTheme::kStandard),
              Cp437Bytes(standardStart + c.standard + standardEnd))
        << c.entry.accessKey << " " << c.entry.cdName;
    EXPECT_EQ(RowOf(c.entry, MenuTheme::kRed), Cp437Bytes(redStart + c.red + redEnd))
        << c.entry.accessKey << " " << c.entry.cdName;
  }
}

// The byte counts the layouts give for every header and footer line, as a second check on the
// literals; an empty BBS name leaves the two halves of the title joined.
TEST_F(ColourMenu, HeaderAndFooterLinesHaveTheirTabledLengths) {
  struct Case {
    MenuTheme theme;
    std::vector<std::size_t> lengths;
  };
  // Four header lines come first, then four footer lines. The lengths count the bytes of control
  // sequences too: the first line is ESC[40m, ESC[2J and ESC[40m, so 5 + 4 + 5 = 14.
  const Case cases[] = {
      {MenuTheme::kStandard, {14, 69, 91, 82, 85, 91, 39, 10}},
      {MenuTheme::kRed, {14, 69, 71, 89, 80, 73, 39, 10}},
  };
  for (const Case& c : cases) {
    StartColourMenu(files, "", c.theme);
    FinishColourMenu(files, c.theme);
    std::vector<std::size_t> lengths;
    for (const std::string& line : LinesOf(files.ReadFile(kColourMenuFile))) {
      lengths.push_back(line.size());
    }
    EXPECT_EQ(lengths, c.lengths);
  }
}

// The file as a UTF-8 terminal gets it: each glyph translated, control sequences and line ends
// passed on as they are.
std::string ForUtf8Terminal(std::string_view bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<std::uint8_t>(bytes[i]);
    if (byte == 27) {
      // The set must contain the final letter of each control sequence the menu uses, or the
      // search would run on into later text. For ESC[14C it stops at the C, and all 5 bytes are
      // copied unchanged.
      const std::size_t final = bytes.find_first_of("ABCDHJKm", i + 1);
      out.append(bytes.substr(i, final - i + 1));
      i = final;
    } else if (byte == '\r' || byte == '\n') {
      out.push_back(static_cast<char>(byte));
    } else {
      AppendCp437Glyph(byte, out);
    }
  }
  return out;
}

TEST_F(ColourMenu, ATerminalShowsTheBoxAndThePromptInTheirColumns) {
  // Columns count from 1, as on the terminal, so the checks subtract 1 to index into a row's text.
  // The status column adds up from the left edge: in the standard theme 15 + 7 for the row start +
  // 9 for the key + 24 for name, mark and star = 55; in the red theme 15 + 6 + 9 + 26 = 56.
  struct Case {
    MenuTheme theme;
    int titleColumn;
    int rightEdge;
    int statusColumn;
  };
  constexpr int kLeftEdge = 15;
  const Case cases[] = {{MenuTheme::kStandard, 23, 63, 55}, {MenuTheme::kRed, 24, 65, 56}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rightEdge);
    StartColourMenu(files, "The Board", c.theme);
    AppendColourMenuEntry(files, Entry("A", "Shareware 1", CdStatus::kOnline), c.theme);
    AppendColourMenuEntry(files, Entry("ABCDEFGH", std::string(22, 'n'), CdStatus::kOffline),
                          c.theme);
    AppendColourMenuEntry(files, Entry("", "N", CdStatus::kRequest), c.theme);
    FinishColourMenu(files, c.theme);
    VTermScreenModel terminal(80, 25);
    terminal.Feed(ForUtf8Terminal(files.ReadFile(kColourMenuFile)));

    // The line that clears the screen takes up row 1, which puts the title on row 2.
    const std::u32string title = terminal.RowText(2);
    EXPECT_EQ(title.find_first_not_of(U' '), static_cast<std::size_t>(c.titleColumn - 1));
    EXPECT_NE(title.find(U"═The Board═"), std::u32string::npos);
    // Rows 3 to 9: the top, the filler, three CDs, the filler and the bottom of the box.
    const std::u32string left = U"┌│││││└";   // ┌│││││└
    const std::u32string right = U"┐│││││┘";  // ┐│││││┘
    for (int row = 3; row <= 9; ++row) {
      SCOPED_TRACE(row);
      const std::u32string text = terminal.RowText(row);
      const auto boxRow = static_cast<std::size_t>(row - 3);
      const auto leftIndex = static_cast<std::size_t>(kLeftEdge - 1);
      const auto rightIndex = static_cast<std::size_t>(c.rightEdge - 1);
      EXPECT_EQ(text.find_first_not_of(U' '), leftIndex);
      EXPECT_EQ(text.find_last_not_of(U' '), rightIndex);
      EXPECT_EQ(text[leftIndex], left[boxRow]);
      EXPECT_EQ(text[rightIndex], right[boxRow]);
    }
    // The cursor moves 22 columns right and 8 blanks follow, so the text begins at index 30.
    EXPECT_EQ(terminal.RowText(10).find(U"Please Pick A CD!"), 30u);
    // ON and OFF both begin with an O, so only the blink attribute tells the two rows apart.
    EXPECT_EQ(terminal.CellAt(c.statusColumn, 5).character, U'O');
    EXPECT_TRUE(terminal.CellAt(c.statusColumn, 5).blink);  // Online
    EXPECT_EQ(terminal.CellAt(c.statusColumn, 6).character, U'O');
    EXPECT_FALSE(terminal.CellAt(c.statusColumn, 6).blink);  // Offline
  }
}

}  // namespace
}  // namespace tavix
