/*
 * Writes main.clr in three stages, each of which opens the file, adds its lines and closes it
 * through CloseAndVerify. The stages share nothing in memory: only the file on disk carries the
 * menu from one to the next. StartColourMenu has to run first, then one AppendColourMenuEntry per
 * CD, then FinishColourMenu, because the order of the calls is the order of the lines. The look
 * comes from PiecesOf(theme); this code adds the texts and the padding.
 */
#include "menus/colour_menu.h"

#include "app/routines/guarded_file.h"
#include "menus/close_and_verify.h"
#include "menus/colour_menu_theme.h"

namespace tavix {

namespace {

using colour_menu::PiecesOf;
using colour_menu::ThemePieces;

constexpr std::size_t kKeyColumns = 8;
constexpr std::size_t kNameColumns = 22;
constexpr std::string_view kNoName = "CD Name?";

// StartColourMenu
constexpr GuardedPlace kStartCreate{0x0501};
constexpr GuardedPlace kStartFirstLine{0x0502};  // one place per line: 0502-0505
constexpr GuardedPlace kStartCloseAndReopen{0x0506};
constexpr GuardedPlace kStartCloseAgain{0x0507};
// AppendColourMenuEntry
constexpr GuardedPlace kEntryOpen{0x0511};
constexpr GuardedPlace kEntryRow{0x0512};
constexpr GuardedPlace kEntryCloseAndReopen{0x0513};
constexpr GuardedPlace kEntryCloseAgain{0x0514};
// FinishColourMenu
constexpr GuardedPlace kFinishOpen{0x0521};
constexpr GuardedPlace kFinishFirstLine{0x0522};  // one place per line: 0522-0525
constexpr GuardedPlace kFinishCloseAndReopen{0x0526};
constexpr GuardedPlace kFinishCloseAgain{0x0527};

// The blanks that fill a text of `length` up to `columns`.
std::string Fill(std::size_t length, std::size_t columns) {
  // The test guards an unsigned subtraction: a length of 25 for 22 columns would wrap to a huge
  // count, and gives no blanks instead.
  return std::string(length < columns ? columns - length : 0, ' ');
}

// Key and pad text always take 9 columns.
std::string KeyPadText(std::string_view accessKey) {
  // For the key "A" this is "]" and 7 blanks: 1 + 1 + 7 = 9 columns.
  return "]" + Fill(accessKey.size(), kKeyColumns);
}

// Name and pad text take 23 columns; a missing name is pointed out to the sysop instead.
std::string NamePadText(std::string_view cdName) {
  if (cdName.empty()) {
    return std::string(kNoName);
  }
  return Fill(cdName.size(), kNameColumns) + "*";
}

std::string Row(const CdEntry& entry, const ThemePieces& pieces) {
  std::string row = pieces.rowStart;
  row += entry.accessKey;
  row += KeyPadText(entry.accessKey);
  row += entry.cdName;
  // The mark follows the name so that the name itself does not blink. The blinking lasts through
  // the pad text and the status until the first control sequence in rowEnd resets it.
  row += entry.status == CdStatus::kOnline ? pieces.onlineMark : pieces.otherMark;
  row += NamePadText(entry.cdName);
  row += StatusText(entry.status);
  row += pieces.rowEnd;
  return row;
}

}  // namespace

void StartColourMenu(FileSystem& files, std::string_view bbsName, MenuTheme theme) {
  const ThemePieces& pieces = PiecesOf(theme);
  const std::string title = pieces.titleStart + std::string(bbsName) + pieces.titleEnd;
  std::unique_ptr<TextFile> file = CreateOrStop(files, kColourMenuFile, kStartCreate);
  // Four lines use up the places 0502 to 0505; a fifth would run into 0506, which belongs to the
  // close.
  WriteLinesOrStop(*file, {colour_menu::kClearScreenLine, title, pieces.boxTop, pieces.boxTopFill},
                   kStartFirstLine);
  CloseAndVerify(files, std::move(file), kColourMenuFile, kStartCloseAndReopen, kStartCloseAgain);
}

void AppendColourMenuEntry(FileSystem& files, const CdEntry& entry, MenuTheme theme) {
  const std::string row = Row(entry, PiecesOf(theme));
  std::unique_ptr<TextFile> file = OpenForAppendingOrStop(files, kColourMenuFile, kEntryOpen);
  WriteLineOrStop(*file, row, kEntryRow);
  CloseAndVerify(files, std::move(file), kColourMenuFile, kEntryCloseAndReopen, kEntryCloseAgain);
}

void FinishColourMenu(FileSystem& files, MenuTheme theme) {
  const ThemePieces& pieces = PiecesOf(theme);
  std::unique_ptr<TextFile> file = OpenForAppendingOrStop(files, kColourMenuFile, kFinishOpen);
  // The four lines take the places 0522 to 0525, right up to the one used for closing.
  WriteLinesOrStop(
      *file,
      {pieces.boxBottomFill, pieces.boxBottom, colour_menu::kPromptLine, colour_menu::kResetLine},
      kFinishFirstLine);
  CloseAndVerify(files, std::move(file), kColourMenuFile, kFinishCloseAndReopen, kFinishCloseAgain);
}

}  // namespace tavix
