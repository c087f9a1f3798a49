// Complete runs in a real terminal: a first run through the wizard and a second one in the same
// folder, both themes, and terminals of other sizes than the PC's 80 x 25.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "piped_run.h"
#include "platform/fakes/scratch_directory.h"
#include "pty_session.h"
#include "run_script.h"
#include "sample_folder.h"
#include "terminal_checks.h"

namespace tavix {
namespace {

// A failed ASSERT returns from this helper only; the calling test carries on to its own checks.
void AnswerAllThree(PtySession& session) {
  ASSERT_TRUE(session.WaitForText("3 = REQUEST")) << session.Output();
  session.Send("1");
  // Each wait looks for a text of its own, so a prompt already answered cannot release the next
  // key.
  ASSERT_TRUE(session.WaitForText("Please put CD Shareware Breakthrough in the E drive..."));
  session.Send("2");
  ASSERT_TRUE(session.WaitForText("What is the status of CD Clip Art ?"));
  session.Send("3");
}

// The transcript without the blank lines before and after it, which depend on the height.
std::vector<std::string> Trimmed(std::vector<std::string> lines) {
  // The lines "", "a", "", "b", "" become "a", "", "b": blank lines in between stay. A list of
  // nothing but blanks is emptied by this loop, and the result is empty.
  while (!lines.empty() && lines.back().empty()) {
    lines.pop_back();
  }
  std::size_t first = 0;
  while (first < lines.size() && lines[first].empty()) {
    ++first;
  }
  return std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(first), lines.end());
}

TEST(WholeRuns, AFirstRunThroughTheWizardThenASecondRunInTheOtherTheme) {
  const RunScript kSecondRun = RunScript{}.ThenStatus("Disc", "2");
  ScratchDirectory scratch;
  FolderFiles firstRunFiles;
  {
    ScratchDirectory reference;
    // The same script fed through a pipe gives the files that the terminal run must match, so a
    // difference points at the run in the terminal.
    RunPiped(reference.Path(), {}, FirstRunOfOneCd().PipedKeys());
    firstRunFiles = FilesIn(reference.Path());
  }
  {
    // This scope closes the first session before the second one starts in the same folder.
    PtySession session(scratch.Path(), {});
    ASSERT_TRUE(Play(session, FirstRunOfOneCd()));
    EXPECT_EQ(session.WaitForExit(), 0) << session.Output();
    EXPECT_TRUE(session.ScreenContains("TAVIX VERSION 3.1b"));
    EXPECT_TRUE(LeftTheTerminalAsFound(session));
    EXPECT_EQ(FilesIn(scratch.Path()), firstRunFiles);
  }

  FolderFiles secondRunFiles;
  {
    ScratchDirectory reference;
    // The second reference starts in a new folder from the first run's files, just as the
    // terminal's second run starts from what its first left in `scratch`.
    for (const auto& [name, bytes] : firstRunFiles) {
      ScratchDirectory::WriteFile(name, bytes);
    }
    RunPiped(reference.Path(), {"-red"}, kSecondRun.PipedKeys());
    secondRunFiles = FilesIn(reference.Path());
  }
  PtySession session(scratch.Path(), {.arguments = {"-red"}});
  ASSERT_TRUE(Play(session, kSecondRun));
  EXPECT_EQ(session.WaitForExit(), 0) << session.Output();
  // The first run has left a TAVIX.CFG, so the message asking for one must not appear.
  EXPECT_EQ(session.Output().find("You need a TAVIX.CFG file!"), std::string::npos);
  EXPECT_EQ(session.Output().find("**WARNING**"), std::string::npos);
  EXPECT_TRUE(LeftTheTerminalAsFound(session));
  EXPECT_EQ(FilesIn(scratch.Path()), secondRunFiles);
  // The second run must leave the configuration byte for byte as it was, while the colours file
  // changes with the theme.
  EXPECT_EQ(secondRunFiles.at("TAVIX.CFG"), firstRunFiles.at("TAVIX.CFG"));
  EXPECT_NE(secondRunFiles.at("main.clr"), firstRunFiles.at("main.clr"));  // the red theme
}

struct Size {
  int columns;
  int rows;

  // Readable where ctest shows the case.
  friend void PrintTo(const Size& size, std::ostream* out) {
    *out << size.columns << "x" << size.rows;
  }
};

// Each case pairs a window size with a theme argument, where an empty string means the standard
// theme.
class OtherSizes : public testing::TestWithParam<std::tuple<Size, std::string>> {};

// Beside an 80 x 25 run, every line is there, in the same order, and the files are the same.
TEST_P(OtherSizes, LoseAndGarbleNothing) {
  const auto& [size, theme] = GetParam();
  // An empty theme becomes no argument at all; passing it on would hand the program an empty
  // argument.
  const std::vector<std::string> arguments =
      theme.empty() ? std::vector<std::string>{} : std::vector<std::string>{theme};
  std::vector<std::string> pcTranscript;
  FolderFiles pcFiles;
  {
    ScratchDirectory pc;
    ScratchDirectory::WriteFile("TAVIX.CFG", kSampleSiteConfig);
    ScratchDirectory::WriteFile("TAVIX.ADD", kSampleExtras);
    PtySession session(pc.Path(), {.arguments = arguments});
    AnswerAllThree(session);
    ASSERT_EQ(session.WaitForExit(), 0) << session.Output();
    pcTranscript = Trimmed(Transcript(session));
    pcFiles = FilesIn(pc.Path());
  }
  ScratchDirectory scratch;
  ScratchDirectory::WriteFile("TAVIX.CFG", kSampleSiteConfig);
  ScratchDirectory::WriteFile("TAVIX.ADD", kSampleExtras);
  PtySession session(scratch.Path(),
                     {.arguments = arguments, .columns = size.columns, .rows = size.rows});
  AnswerAllThree(session);
  EXPECT_EQ(session.WaitForExit(), 0) << session.Output();
  // Scrollback and screen together do not depend on the height: thirty lines are 5 scrolled off
  // plus 25 rows, or 6 plus 24. The transcript is read before the next check, which prints a probe
  // into the screen.
  EXPECT_EQ(Trimmed(Transcript(session)), pcTranscript);
  EXPECT_TRUE(LeftTheTerminalAsFound(session));
  EXPECT_EQ(FilesIn(scratch.Path()), pcFiles);
}

// Two sizes times two themes make four cases, with names such as 80x24Standard and 132x43Red;
// "-red" itself is not used because test names cannot hold a hyphen.
INSTANTIATE_TEST_SUITE_P(Terminals, OtherSizes,
                         testing::Combine(testing::Values(Size{80, 24}, Size{132, 43}),
                                          testing::Values("", "-red")),
                         [](const testing::TestParamInfo<OtherSizes::ParamType>& param) {
                           const Size size = std::get<0>(param.param);
                           return std::to_string(size.columns) + "x" + std::to_string(size.rows) +
                                  (std::get<1>(param.param).empty() ? "Standard" : "Red");
                         });

}  // namespace
}  // namespace tavix
