// Whatever the files hold or are, the run ends in a defined way: its exit code, its report and
// what the files keep. The real binary, with its keys piped in.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "piped_run.h"
#include "platform/fakes/scratch_directory.h"
#include "pty_session.h"
#include "sample_folder.h"
#include "terminal_checks.h"

namespace tavix {
namespace {

std::string Record(const std::string& name, const std::string& key, const std::string& path) {
  return name + "\r\n" + key + "\r\n" + path + "\r\n>10\r\nE\r\n\r\n";
}

// The count line and the number of records are independent, so that a case can announce more
// passes than the file has records, or fewer.
std::string SiteWith(const std::string& countLine, int records) {
  std::string file = "Board\r\n" + countLine + "\r\n\r\n";
  for (int i = 1; i <= records; ++i) {
    const std::string n = std::to_string(i);
    file += Record("CD " + n, "K" + n, "C:\\CD" + n + "\\EZROM.CFG");
  }
  return file;
}

// Counts matches that don't overlap, since the search resumes behind each one: 80 B's hold 40 B's
// twice. The text looked for must not be empty, or the position would never advance and the loop
// would not end.
std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t count = 0;
  for (std::size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += what.size()) {
    ++count;
  }
  return count;
}

struct BadInput {
  std::string name;
  // Uses relative file names, so it has to run after the test has set up its scratch directory.
  std::function<void()> prepare;
  std::string keys;
  int exitCode;
  // The number in the report is the exit code padded to three digits, so exit code 5 goes with
  // 005.
  std::string reportStart;  // the start of the failure report, or empty for none
  std::function<void(const std::string& output)> check;

  friend void PrintTo(const BadInput& input, std::ostream* out) { *out << input.name; }
};

const std::string kPlainExtras = "DISKS\r\n";

std::vector<BadInput> AllBadInputs() {
  return {
      {"AConfigOf50MegabytesInOneLine",
       [] {
         ScratchDirectory::WriteFile("TAVIX.CFG", std::string(50 << 20, 'B'));
         ScratchDirectory::WriteFile("TAVIX.ADD", kPlainExtras);
       },
       "2", 0, "",
       [](const std::string& output) {
         // The name keeps its 40 characters, the count line reads as empty: one pass.
         EXPECT_EQ(Count(output, "Error retrieving number of cd's in TAVIX.CFG"), 1u);
         EXPECT_EQ(Count(output, "What is the status of CD  ?"), 1u);
         const std::string menu = ScratchDirectory::ReadFile("main.bbs");
         // Together the two counts pin the length: one match of 40 B's and none of 41 means
         // exactly 40 were kept.
         EXPECT_EQ(Count(menu, std::string(40, 'B')), 1u);
         EXPECT_EQ(Count(menu, std::string(41, 'B')), 0u);
       }},
      {"BinaryBytesAndNuls",
       [] {
         // The lengths are given because a string built from the bare literal would end at its
         // first NUL.
         ScratchDirectory::WriteFile(
             "TAVIX.CFG", std::string("Bo\0ard\x01\xff\r\n1\r\n\r\n", 14) +
                              Record(std::string("N\0\x80\xfe", 4), std::string("K\0", 2),
                                     std::string("P\0\x1a", 3)));
         ScratchDirectory::WriteFile("TAVIX.ADD", kPlainExtras);
       },
       "2", 0, "",
       [](const std::string& output) {
         // On the console every byte is a glyph (NUL a blank); the files carry them unchanged,
         // except the Ctrl-Z, which ends the readable file.
         EXPECT_EQ(Count(output, "What is the status of CD N \u00c7\u25a0 ?"), 1u) << output;
         EXPECT_EQ(output.find('\0'), std::string::npos);
         EXPECT_EQ(Count(ScratchDirectory::ReadFile("main.bbs"), std::string("Bo\0ard\x01\xff", 8)),
                   1u);
         EXPECT_EQ(Count(ScratchDirectory::ReadFile("main.bbs"), std::string("N\0\x80\xfe", 4)),
                   1u);
         EXPECT_EQ(Count(ScratchDirectory::ReadFile("ezrom.mas"), std::string("K\0", 2)), 1u);
         EXPECT_EQ(Count(ScratchDirectory::ReadFile("ezrom.mas"), std::string("P\0", 2)), 1u);
       }},
      {"NineHundredNinetyNineCds",
       [] {
         ScratchDirectory::WriteFile("TAVIX.CFG", SiteWith("999", 999));
         ScratchDirectory::WriteFile("TAVIX.ADD", kPlainExtras);
       },
       std::string(999, '2'), 0, "",
       [](const std::string& output) {
         EXPECT_EQ(Count(output, "What is the status of CD "), 999u);
         EXPECT_EQ(Count(output, "What is the status of CD CD 999 ?"), 1u);
         // One fixed line, one line for each CD and one for the single entry of the extras file.
         EXPECT_EQ(LineCount(ScratchDirectory::ReadFile("ezrom.mas")), 1u + 999u + 1u);
       }},
      {"HexCountLineReadThroughThreeCharacters",
       [] {
         ScratchDirectory::WriteFile("TAVIX.CFG", SiteWith("$FFFFFFFF", 1));
         ScratchDirectory::WriteFile("TAVIX.ADD", kPlainExtras);
       },
       std::string(255, '2'), 0, "",
       [](const std::string& output) {
         // "$FF": 255 passes, all but the first over empty records.
         EXPECT_EQ(Count(output, "What is the status of CD "), 255u);
         EXPECT_EQ(Count(output, "What is the status of CD  ?"), 254u);
       }},
      {"MinusZeroCountLine",
       [] {
         ScratchDirectory::WriteFile("TAVIX.CFG", SiteWith("-0", 2));
         ScratchDirectory::WriteFile("TAVIX.ADD", kPlainExtras);
       },
       "22", 0, "",
       [](const std::string& output) {
         // One pass although the file holds two records, and no complaint about the count, unlike
         // the count line that reads as empty in the first case.
         EXPECT_EQ(Count(output, "What is the status of CD "), 1u);
         EXPECT_EQ(Count(output, "Error retrieving"), 0u);
       }},
      {"AnExtrasFileThatIsAFolder",
       [] {
         ScratchDirectory::WriteFile("TAVIX.CFG", SiteWith("1", 1));
         std::filesystem::create_directory("TAVIX.ADD");
       },
       "2x", 5, "Runtime error 005 at 0000:07",
       [](const std::string&) {
         EXPECT_TRUE(std::filesystem::is_directory("TAVIX.ADD"));
         // The fixed line and the one CD.
         EXPECT_EQ(LineCount(ScratchDirectory::ReadFile("ezrom.mas")), 2u);  // no extras
         EXPECT_EQ(LineCount(ScratchDirectory::ReadFile("main.bbs")), 3u + 1u + 2u);
       }},
      {"AGeneratedFileLinkedToDevFull",
       [] {
         ScratchDirectory::WriteFile("TAVIX.CFG", SiteWith("1", 1));
         ScratchDirectory::WriteFile("TAVIX.ADD", kPlainExtras);
         // On Linux /dev/full can be opened, but writing to it fails as on a full disk. The case
         // therefore reaches a failing write and not a failing open.
         std::filesystem::create_symlink("/dev/full", "ezrom.mas");
       },
       "2", 101, "Runtime error 101 at 0000:04",
       [](const std::string&) {
         // The link must survive, which shows that the program did not replace it with a regular
         // file.
         EXPECT_TRUE(std::filesystem::is_symlink("ezrom.mas"));
         EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
         EXPECT_FALSE(ScratchDirectory::Exists("main.clr"));
       }},
  };
}

class BadInputs : public testing::TestWithParam<BadInput> {};

TEST_P(BadInputs, EndInTheirDefinedWay) {
  const BadInput& input = GetParam();
  ScratchDirectory scratch;
  input.prepare();
  const PipedOutcome outcome = RunPiped(scratch.Path(), {}, input.keys);
  // The output is cut for the message, as some cases ask hundreds of questions.
  EXPECT_EQ(outcome.exitCode, input.exitCode) << outcome.output.substr(0, 4000);
  const std::size_t report = outcome.output.find("Runtime error ");
  if (input.reportStart.empty()) {
    // The streamed text is evaluated only when the check fails, and then the position is valid.
    // Evaluated on success, substr would throw, because the position is npos.
    EXPECT_EQ(report, std::string::npos) << outcome.output.substr(report);
  } else {
    // Has to stop the test here, since substr in the next line throws on npos.
    ASSERT_NE(report, std::string::npos);
    EXPECT_EQ(outcome.output.substr(report, input.reportStart.size()), input.reportStart);
  }
  // Runs while the scratch directory still exists, because the checks read the generated files
  // from it.
  input.check(outcome.output);
}

INSTANTIATE_TEST_SUITE_P(Files, BadInputs, testing::ValuesIn(AllBadInputs()),
                         [](const testing::TestParamInfo<BadInput>& param) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, and they must be unique.
                           return param.param.name;
                         });

// Control sequences in the names reach the sysop's terminal as glyphs, in the colours the program
// chose; the generated files carry them as the sysop wrote them.
TEST(EscapesInNames, ShowAsGlyphsAndReachTheFilesUnchanged) {
  const std::string name = "\x1b[31mRed\x1b[0m";
  const std::string path = "C:\\\x1b[2J";
  ScratchDirectory scratch;
  ScratchDirectory::WriteFile("TAVIX.CFG", "Board\x1b[5m\r\n1\r\n\r\n" + Record(name, "K", path));
  ScratchDirectory::WriteFile("TAVIX.ADD", kPlainExtras);
  // Runs on a terminal session instead of pipes, because the colour of a cell can be read only
  // from a terminal's screen.
  PtySession session(scratch.Path(), {});
  const std::string shown = "What is the status of CD \u2190[31mRed\u2190[0m ?";
  ASSERT_TRUE(session.WaitForText(shown)) << session.Output();
  ASSERT_TRUE(session.WaitForText("3 = REQUEST"));
  for (int row = 1; row <= session.Screen().Rows(); ++row) {
    if (session.Row(row).rfind("What is the status", 0) == 0) {
      // Each character of the row text stands for one column. The index starts at 0 and columns at
      // 1, hence the + 1 below.
      const std::size_t at = session.Screen().RowText(row).find(U"Red");
      ASSERT_NE(at, std::u32string::npos);
      const auto red = session.Screen().CellAt(static_cast<int>(at) + 1, row);
      // Had the terminal obeyed the sequence in the name, these letters would be in its red, index
      // 1.
      EXPECT_EQ(red.foreground, VTermScreenModel::Colour::Indexed(11));  // still yellow
    }
  }
  session.Send("1");
  EXPECT_EQ(session.WaitForExit(), 0) << session.Output();
  EXPECT_TRUE(session.ScreenContains("Please put CD \u2190[31mRed\u2190[0m in the E drive..."));
  EXPECT_TRUE(LeftTheTerminalAsFound(session));
  // Searches for the raw ESC bytes, not the arrow glyph the screen shows for them.
  EXPECT_EQ(Count(ScratchDirectory::ReadFile("main.bbs"), name), 1u);
  EXPECT_EQ(Count(ScratchDirectory::ReadFile("main.bbs"), "Board\x1b[5m"), 1u);
  EXPECT_EQ(Count(ScratchDirectory::ReadFile("ezrom.mas"), path), 1u);
}

}  // namespace
}  // namespace tavix
