/*
 * Builds the plain menu in three steps: a title, one line per CD and a closing prompt. Each step
 * opens the file, writes and passes it to CloseAndVerify, so the file itself is the only state
 * between them. The start step creates the file and the others append, which makes the order of
 * calls the order of the lines.
 */
#include "menus/plain_menu.h"

#include "app/routines/guarded_file.h"
#include "menus/close_and_verify.h"

namespace tavix {

namespace {

const std::string kTitleIndent(19, ' ');
const std::string kKeyOpening = std::string(17, ' ') + "[";
constexpr std::string_view kKeyClosing = "]    ";
constexpr std::string_view kGap = "   ";
const std::string kPromptLine = std::string(22, ' ') + "Please Pick A CD!";

// StartPlainMenu
constexpr GuardedPlace kStartCreate{0x0601};
constexpr GuardedPlace kStartFirstLine{0x0602};  // one place per line: 0602-0604
constexpr GuardedPlace kStartCloseAndReopen{0x0605};
constexpr GuardedPlace kStartCloseAgain{0x0606};
// AppendPlainMenuEntry
constexpr GuardedPlace kEntryOpen{0x0611};
constexpr GuardedPlace kEntryLine{0x0612};
constexpr GuardedPlace kEntryCloseAndReopen{0x0613};
constexpr GuardedPlace kEntryCloseAgain{0x0614};
// FinishPlainMenu
constexpr GuardedPlace kFinishOpen{0x0621};
constexpr GuardedPlace kFinishFirstLine{0x0622};  // one place per line: 0622-0623
constexpr GuardedPlace kFinishCloseAndReopen{0x0624};
constexpr GuardedPlace kFinishCloseAgain{0x0625};

std::string EntryLine(const CdEntry& entry) {
  std::string line = kKeyOpening;
  line += entry.accessKey;
  line += kKeyClosing;
  line += entry.cdName;
  line += kGap;
  // "ON " keeps its trailing blank, so an online line ends in a space.
  line += StatusText(entry.status);
  return line;
}

}  // namespace

void StartPlainMenu(FileSystem& files, std::string_view bbsName) {
  std::unique_ptr<TextFile> file = CreateOrStop(files, kPlainMenuFile, kStartCreate);
  // The three lines use the places 0602, 0603 and 0604, and closing follows at 0605; a fourth line
  // would run into that number. The name is copied into a string because a string_view cannot be
  // added to a string before C++26.
  WriteLinesOrStop(*file, {kTitleIndent + std::string(bbsName), "", ""}, kStartFirstLine);
  CloseAndVerify(files, std::move(file), kPlainMenuFile, kStartCloseAndReopen, kStartCloseAgain);
}

void AppendPlainMenuEntry(FileSystem& files, const CdEntry& entry) {
  std::unique_ptr<TextFile> file = OpenForAppendingOrStop(files, kPlainMenuFile, kEntryOpen);
  WriteLineOrStop(*file, EntryLine(entry), kEntryLine);
  CloseAndVerify(files, std::move(file), kPlainMenuFile, kEntryCloseAndReopen, kEntryCloseAgain);
}

void FinishPlainMenu(FileSystem& files) {
  std::unique_ptr<TextFile> file = OpenForAppendingOrStop(files, kPlainMenuFile, kFinishOpen);
  // To be called once, after the last entry, since each call appends another prompt.
  WriteLinesOrStop(*file, {"", kPromptLine}, kFinishFirstLine);
  CloseAndVerify(files, std::move(file), kPlainMenuFile, kFinishCloseAndReopen, kFinishCloseAgain);
}

}  // namespace tavix
