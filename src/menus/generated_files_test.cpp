// The three generated files and the extras merge together, called in the order of a run.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "menus/colour_menu.h"
#include "menus/extras_merge.h"
#include "menus/master_list.h"
#include "menus/plain_menu.h"
#include "menus/testing/cp437_notation.h"
#include "menus/testing/run_stop.h"
#include "platform/fakes/fake_platform.h"

namespace tavix {
namespace {

// Gives the expected rows their padding as a count, which is easier to check against a column
// width than a run of typed blanks.
std::string Spaces(std::size_t count) {
  return std::string(count, ' ');
}

// Lines in the notation of the layouts, each ended with CR LF.
std::string FileOf(std::initializer_list<std::string> lines) {
  std::string bytes;
  for (const std::string& line : lines) {
    // The line end is added after the conversion. An empty string in the list gives a bare CR LF,
    // which is how the blank lines of the plain menu are written.
    bytes += Cp437Bytes(line) + "\r\n";
  }
  return bytes;
}
// Name, key, door configuration path, security, drive letter, status.

const CdEntry kShareware{"Shareware 1", "A", "C:\\CDROM\\EZROM.CFG", ">25", "E", CdStatus::kOnline};
// The three entries differ in status and in the length of key and name, so that each row needs
// different padding in the colour menu.
const CdEntry kGames{"Games Galore", "GAMES", "D:\\EZ\\GAMES.CFG", "10", "D", CdStatus::kOffline};
const CdEntry kPictures{"Picture Library", "PICS", "F:\\PICS.CFG", "50", "F", CdStatus::kRequest};

struct GeneratedFiles : testing::Test {
  FakePlatform fake;
  // Bound to the file system inside fake, so it has to be declared after fake: members are
  // initialised in the order of their declaration.
  FileSystem& files = fake.files;

  // Has to run before AppendAll and FinishAll, which add to files that are already there. Running
  // it again replaces the files of the run before.
  void StartAll(MenuTheme theme) {
    StartMasterList(files);
    StartColourMenu(files, "The Board", theme);
    StartPlainMenu(files, "The Board");
  }
  // Only the colour menu takes the theme; the other two files come out the same for both.
  void AppendAll(const CdEntry& entry, MenuTheme theme) {
    AppendMasterEntry(files, entry);
    AppendColourMenuEntry(files, entry, theme);
    AppendPlainMenuEntry(files, entry);
  }
  // The master list has no finishing step of its own: its last lines come from MergeExtras.
  void FinishAll(MenuTheme theme) {
    FinishColourMenu(files, theme);
    FinishPlainMenu(files);
  }
};

// Both themes run one after the other on the same fake, so the second run also shows that the
// start steps leave nothing of the first behind.
TEST_F(GeneratedFiles, ARunOfThreeCdsWritesEveryFileByteForByte) {
  // What stands before the key and after the status in a row of each theme. The key, the name and
  // the status are spelled out per CD below, since they carry the padding.
  const std::string standardRow = "ESC[14CESC[0;36m│ ESC[0;1m░ESC[0;1;47m   ESC[0;30;47m[";
  const std::string standardRowEnd = "   ESC[0;1;30m█ ESC[0;36m│";
  const std::string redRow = "ESC[14C│ESC[0;1;31;41m░   ESC[0;1;41m[";
  const std::string redRowEnd = "    ESC[0;1;31;41m▒ESC[1CESC[0;1;36m│";
  struct Case {
    MenuTheme theme;
    std::string colourMenu;
  };
  // In the colour rows the key fills 8 columns and the name 22, with the closing bracket directly
  // after the key. "A" takes 7 blanks, "GAMES" 3 and "PICS" 4; the names of 11, 12 and 15 letters
  // take 11, 10 and 7. The online row alone switches to a blinking attribute before the blanks
  // that follow the name.
  const Case cases[] = {
      {MenuTheme::kStandard,
       FileOf({
           "ESC[40mESC[2JESC[40m",
           "ESC[0;1mESC[22CESC[0;32m─────════ESC[0;1;32m═ESC[0;1;36mThe Board"
           "ESC[0;1;32m══─ESC[0;32m────",
           "ESC[14CESC[0;1m┌ESC[0;1;36m──ESC[0;36m" + Times("─", 43) + "ESC[0;1;36m──ESC[0;1m┐",
           "ESC[14CESC[0;1;36m│ ESC[0;1m" + Times("▄", 44) + "ESC[0m▄ ESC[0;1;36m│",
           standardRow + "A]" + Spaces(7) + "Shareware 1" + "ESC[0;5;31;47m " + Spaces(11) +
               "*ON " + standardRowEnd,
           standardRow + "GAMES]" + Spaces(3) + "Games Galore" + " " + Spaces(10) + "*OFF" +
               standardRowEnd,
           standardRow + "PICS]" + Spaces(4) + "Picture Library" + " " + Spaces(7) + "*REQ" +
               standardRowEnd,
           "ESC[14CESC[0;1;36m│ ESC[0m▀ESC[0;1;30m" + Times("▀", 44) + " ESC[0;1;36m│",
           "ESC[14CESC[0;1m└ESC[0;1;36m──ESC[0;36m" + Times("─", 43) + "ESC[0;1;36m──ESC[0;1m┘",
           "ESC[22CESC[0;1;36m" + Spaces(8) + "Please Pick A CD!",
           "ESC[0mESC[255D",
       })},
      {MenuTheme::kRed,
       FileOf({
           "ESC[40mESC[2JESC[40m",
           "ESC[0;1mESC[23CESC[0;31m─────════ESC[0;1;31m═ESC[0;1;36mThe Board"
           "ESC[0;1;31m══─ESC[0;31m────",
           "ESC[14CESC[0m┌───────ESC[1;36m" + Times("─", 38) + "ESC[0m────┐",
           "ESC[14CESC[0;1;36m│ESC[0;1;31;41m░" + Times("▀", 46) + "▒ESC[1CESC[0;1;36m│",
           redRow + "A]" + Spaces(7) + "Shareware 1" + "   ESC[0;1;5;41m" + Spaces(11) + "*ON " +
               redRowEnd,
           redRow + "GAMES]" + Spaces(3) + "Games Galore" + "   " + Spaces(10) + "*OFF" + redRowEnd,
           redRow + "PICS]" + Spaces(4) + "Picture Library" + "   " + Spaces(7) + "*REQ" +
               redRowEnd,
           "ESC[14C│ESC[0;1;31;41m░" + Spaces(46) + "▒ESC[1CESC[0;1;36m│",
           "ESC[14CESC[0m└───ESC[0;1;36m" + Times("─", 32) + "ESC[0m" + Times("─", 14) + "┘",
           "ESC[22CESC[0;1;36m" + Spaces(8) + "Please Pick A CD!",
           "ESC[0mESC[255D",
       })},
  };
  // "DISKS" stands here twice: once as the header from StartMasterList and once as the first line
  // of the extras, which are added whole after the last CD.
  const std::string masterList = FileOf({
      "DISKS",
      "A   ON    >25   0   C:\\CDROM\\EZROM.CFG",
      "GAMES   OFF   10   0   D:\\EZ\\GAMES.CFG",
      "PICS   REQ   50   0   F:\\PICS.CFG",
      "DISKS",
      ";our own door lines",
  });
  // Nothing is padded here, unlike in the colour menu, and the blank that ends "ON " stays in the
  // file.
  const std::string plainMenu = FileOf({
      Spaces(19) + "The Board",
      "",
      "",
      Spaces(17) + "[A]    Shareware 1   ON ",
      Spaces(17) + "[GAMES]    Games Galore   OFF",
      Spaces(17) + "[PICS]    Picture Library   REQ",
      "",
      Spaces(22) + "Please Pick A CD!",
  });
  // Written once for both themes. The check at the end of each round shows that the merge leaves
  // the extras file as it was, so the second round merges the same lines.
  const std::string extras = "DISKS\r\n;our own door lines\r\n";
  fake.files.WriteFile(kExtrasFile, extras);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.theme == MenuTheme::kRed ? "red" : "standard");
    StartAll(c.theme);
    for (const CdEntry& entry : {kShareware, kGames, kPictures}) {
      AppendAll(entry, c.theme);
    }
    FinishAll(c.theme);
    MergeExtras(fake.platform);
    EXPECT_EQ(fake.files.ReadFile(kMasterListFile), masterList);
    EXPECT_EQ(fake.files.ReadFile(kColourMenuFile), c.colourMenu);
    EXPECT_EQ(fake.files.ReadFile(kPlainMenuFile), plainMenu);
    EXPECT_EQ(fake.files.ReadFile(kExtrasFile), extras);
    // A run without failures puts nothing on the screen.
    EXPECT_EQ(fake.display.text, "");
  }
}

// This function and the next two share one signature, so that a table row can name any of them as
// its sabotage.
void MakeReadOnly(InMemoryFileSystem& files, const std::string& name) {
  files.SetAccess(name, InMemoryFileSystem::Access::kReadOnly);
}
void MakeWriteOnly(InMemoryFileSystem& files, const std::string& name) {
  files.SetAccess(name, InMemoryFileSystem::Access::kWriteOnly);
}
void MakeDiskFull(InMemoryFileSystem& files, const std::string& name) {
  files.MakeDiskFull(name);
}

// What the sabotaged file holds after the failed step.
enum class Afterwards {
  kUnchanged,       // refused before anything was written
  kWrittenTo,       // what it held, and then more
  kDeviceNotFiled,  // the full disk: nothing to look at
};

// A failure at any step ends the run with the error number and a place in the range of the file
// being written; every file keeps what had reached it.
TEST_F(GeneratedFiles, AFailingStepEndsTheRunAndLeavesWhatWasWritten) {
  struct Case {
    const char* what;
    std::string file;
    // Applied once the three files hold a valid start and one entry, so the failure belongs to the
    // step and not to the setup.
    std::function<void(InMemoryFileSystem&, const std::string&)> sabotage;
    // Takes the fixture as an argument, so the lambdas below need no capture and can still reach
    // both the files and the platform.
    std::function<void(GeneratedFiles&)> step;
    int exitCode;
    // Only the start of the report is compared. It ends after the first two digits of the place,
    // which tell the list (04), the colour menu (05), the plain menu (06) and the merge (07)
    // apart; the exact step is left open.
    std::string reportStart;
    Afterwards afterwards;
  };
  const auto startMaster = [](GeneratedFiles& t) { StartMasterList(t.files); };
  const auto startColour = [](GeneratedFiles& t) {
    StartColourMenu(t.files, "B", MenuTheme::kStandard);
  };
  const auto appendMaster = [](GeneratedFiles& t) { AppendMasterEntry(t.files, kGames); };
  const auto appendPlain = [](GeneratedFiles& t) { AppendPlainMenuEntry(t.files, kGames); };
  const auto finishColour = [](GeneratedFiles& t) { FinishColourMenu(t.files, MenuTheme::kRed); };
  const auto finishPlain = [](GeneratedFiles& t) { FinishPlainMenu(t.files); };
  const auto merge = [](GeneratedFiles& t) { MergeExtras(t.fake.platform); };
  // The exit code follows the kind of failure: 5 where access is refused, 101 where the disk is
  // full. The merge row sabotages the master list, because that is the file the merge writes, yet
  // it reports a place of its own range, 07.
  const Case cases[] = {
      {"read-only list", kMasterListFile, MakeReadOnly, startMaster, 5,
       "Runtime error 005 at 0000:04", Afterwards::kUnchanged},
      {"read-only plain menu", kPlainMenuFile, MakeReadOnly, appendPlain, 5,
       "Runtime error 005 at 0000:06", Afterwards::kUnchanged},
      {"full disk colour menu", kColourMenuFile, MakeDiskFull, startColour, 101,
       "Runtime error 101 at 0000:05", Afterwards::kDeviceNotFiled},
      {"full disk list", kMasterListFile, MakeDiskFull, appendMaster, 101,
       "Runtime error 101 at 0000:04", Afterwards::kDeviceNotFiled},
      {"full disk plain menu", kPlainMenuFile, MakeDiskFull, finishPlain, 101,
       "Runtime error 101 at 0000:06", Afterwards::kDeviceNotFiled},
      {"full disk merge", kMasterListFile, MakeDiskFull, merge, 101, "Runtime error 101 at 0000:07",
       Afterwards::kDeviceNotFiled},
      // The footer is written, then reading it back for the verification is refused.
      {"write-only colour menu", kColourMenuFile, MakeWriteOnly, finishColour, 5,
       "Runtime error 005 at 0000:05", Afterwards::kWrittenTo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Gives the merge row lines to add to the list.
    fake.files.WriteFile(kExtrasFile, "DISKS\r\n");
    // The files are built by the real steps but not finished, so the finishing rows meet a menu in
    // the state they would find in a run.
    StartAll(MenuTheme::kRed);
    AppendAll(kShareware, MenuTheme::kRed);
    // Read before the sabotage, as the state that the comparisons below start from.
    const std::vector<std::pair<std::string, std::string>> before = {
        {kMasterListFile, fake.files.ReadFile(kMasterListFile)},
        {kColourMenuFile, fake.files.ReadFile(kColourMenuFile)},
        {kPlainMenuFile, fake.files.ReadFile(kPlainMenuFile)},
    };
    c.sabotage(fake.files, c.file);

    const auto stop = StopOf([&] { c.step(*this); });
    // An assertion that leaves the test, because the lines after it dereference stop.
    ASSERT_TRUE(stop);
    EXPECT_EQ(stop->exitCode, c.exitCode);
    EXPECT_TRUE(stop->report.starts_with(c.reportStart)) << stop->report;
    for (const auto& [name, bytes] : before) {
      // Files the failed step was not writing must be the same byte for byte.
      if (name != c.file) {
        EXPECT_EQ(fake.files.ReadFile(name), bytes) << name;
      } else if (c.afterwards != Afterwards::kDeviceNotFiled) {
        const std::string after = fake.files.ReadFile(name);
        // The old bytes must still lead the file. Together with the size check this means equal
        // content for kUnchanged, and old content plus something more for kWrittenTo.
        EXPECT_TRUE(after.starts_with(bytes));
        EXPECT_EQ(after.size() > bytes.size(), c.afterwards == Afterwards::kWrittenTo);
      }
    }
    // Takes the sabotaged file away, so that StartAll makes it anew for the next case.
    fake.files.Remove(c.file);
  }
}

}  // namespace
}  // namespace tavix
