// Terminals smaller than the PC's 80 x 25, window changes and stops: the question being asked is
// always on screen, drawn again at once when the terminal changes, and text shows as it comes.

#include <gtest/gtest.h>
#include <termios.h>

#include <csignal>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "piped_run.h"
#include "platform/fakes/scratch_directory.h"
#include "pty_session.h"
#include "run_script.h"
#include "sample_folder.h"
#include "terminal_checks.h"

namespace tavix {
namespace {

using std::chrono::milliseconds;

// The last row showing `text`, or 0.
int RowWith(PtySession& session, std::string_view text) {
  for (int row = session.Screen().Rows(); row >= 1; --row) {
    if (session.Row(row).find(text) != std::string::npos) {
      return row;
    }
  }
  return 0;
}

// The question is on screen and the cursor waits just below it (past the example line or the
// choices), where the answer goes: nothing is typed blind. An earlier instance of the same
// question is further up, so it does not count.
bool AskedInSight(PtySession& session, std::string_view question) {
  const int row = RowWith(session, question);
  const int cursorRow = session.Screen().Cursor().row;
  return row != 0 && cursorRow >= row && cursorRow <= row + 4;
}

::testing::AssertionResult AnswerInSight(PtySession& session, const RunScript& script) {
  for (const auto& [question, keys] : script.Steps()) {
    if (!session.WaitUntil([&] { return AskedInSight(session, question); })) {
      return ::testing::AssertionFailure()
             << "\"" << question << "\" not in sight; cursor on row "
             << session.Screen().Cursor().row << ", question on row " << RowWith(session, question);
    }
    session.Send(keys);
  }
  return ::testing::AssertionSuccess();
}

class ShortTerminals : public testing::TestWithParam<int> {};

TEST_P(ShortTerminals, AskEveryQuestionOfTheWizardAndTheSecondRunInSight) {
  const int rows = GetParam();
  const RunScript firstRun = WizardAnswers("Board")
                                 .Cd(kDiscCd)
                                 .Cd({"Other", "O", "C:\\O\\EZROM.CFG", ">9", "G"})
                                 .Script()
                                 .ThenStatus("Disc", "1")
                                 .ThenStatus("Other", "2")
                                 .ThenExtrasNotice();
  FolderFiles expected;
  {
    ScratchDirectory reference;
    RunPiped(reference.Path(), {}, firstRun.PipedKeys());
    expected = FilesIn(reference.Path());
  }
  ScratchDirectory scratch;
  {
    PtySession session(scratch.Path(), {.rows = rows});
    EXPECT_TRUE(AnswerInSight(session, firstRun)) << session.Output();
    EXPECT_EQ(session.WaitForExit(), 0) << session.Output();
    EXPECT_TRUE(LeftTheTerminalAsFound(session));
    EXPECT_EQ(FilesIn(scratch.Path()), expected);
  }
  PtySession session(scratch.Path(), {.rows = rows});
  EXPECT_TRUE(AnswerInSight(session, RunScript{}.ThenStatus("Disc", "3").ThenStatus("Other", "1")))
      << session.Output();
  EXPECT_EQ(session.WaitForExit(), 0) << session.Output();
  EXPECT_TRUE(LeftTheTerminalAsFound(session));
}

INSTANTIATE_TEST_SUITE_P(Heights, ShortTerminals, testing::Values(24, 20, 12),
                         [](const testing::TestParamInfo<int>& param) {
                           return "80x" + std::to_string(param.param);
                         });

bool BlankFromColumn(PtySession& session, int column) {
  for (int row = 1; row <= session.Screen().Rows(); ++row) {
    const std::u32string text =
        session.Screen().RowText(row).substr(static_cast<std::size_t>(column - 1));
    if (text.find_first_not_of(U' ') != std::u32string::npos) {
      return false;
    }
  }
  return true;
}

// What `on` switched on last is still on: `off` never came after it.
bool StillOn(const std::string& output, std::string_view on, std::string_view off) {
  const std::size_t lastOn = output.rfind(on);
  return lastOn != std::string::npos && output.find(off, lastOn) == std::string::npos;
}

// With no key sent, each change shows the prompt again on a terminal that lost it: the test's
// own terminal forgets its screen (and gets stale rows past column 80) before the program's
// answer to the change is read.
TEST(TerminalChanges, AWindowChangeAndAStopAndContinueRedrawThePromptWithNoKey) {
  ScratchDirectory scratch;
  ScratchDirectory::WriteFile("TAVIX.CFG", kSampleSiteConfig);
  ScratchDirectory::WriteFile("TAVIX.ADD", kSampleExtras);
  // Under a shell of its own: a stop needs a shell to come back to.
  JobShell shell;
  PtySession session(scratch.Path(), {.shell = &shell});
  const auto pump = [&](const std::function<bool()>& done) { return session.WaitUntil(done); };
  ASSERT_TRUE(shell.Start(pump));
  ASSERT_TRUE(session.WaitForText("3 = REQUEST")) << session.Output();
  const std::string question = "What is the status of CD Shareware Breakthrough ?";

  session.Resize(60, 24);
  session.Screen().Feed("\x1b[H\x1b[2J");
  EXPECT_TRUE(session.WaitUntil([&] { return AskedInSight(session, "3 = REQUEST"); }))
      << session.Output();
  EXPECT_NE(RowWith(session, "What is the status of CD Shareware Breakt"), 0);

  session.Resize(100, 30);
  session.Screen().Feed("\x1b[H\x1b[2J\x1b[1;81Hstale row\x1b[30;90Hstale");
  EXPECT_TRUE(session.WaitUntil([&] {
    return AskedInSight(session, "3 = REQUEST") && BlankFromColumn(session, 81);
  })) << session.Output();
  EXPECT_NE(RowWith(session, question), 0);

  ASSERT_TRUE(shell.StopFromOutside(pump));
  EXPECT_TRUE(SameModes(session.Modes(), session.ModesAtStart()) &&
              StillOn(session.Output(), "\x1b[?7h", "\x1b[?7l"))
      << "a stop hands the terminal back as found";
  session.Screen().Feed("\x1b[H\x1b[2J$ fg");
  ASSERT_TRUE(shell.Foreground(pump));
  EXPECT_TRUE(session.WaitUntil([&] { return AskedInSight(session, "3 = REQUEST"); }))
      << session.Output();
  EXPECT_NE(RowWith(session, question), 0);
  const termios modes = session.Modes();
  EXPECT_EQ(modes.c_lflag & (ICANON | ECHO | ISIG), 0u) << "raw input again";
  EXPECT_TRUE(StillOn(session.Output(), "\x1b[?7l", "\x1b[?7h")) << "autowrap off again";
  EXPECT_TRUE(StillOn(session.Output(), "\x1b[?25h", "\x1b[?25l")) << "cursor shown";

  session.Send("1");
  ASSERT_TRUE(session.WaitForText("What is the status of CD Games Galore ?"));
  session.Send("2");
  ASSERT_TRUE(session.WaitForText("What is the status of CD Clip Art ?"));
  session.Send("3");
  EXPECT_EQ(session.WaitForExit(), 0) << session.Output();
  EXPECT_TRUE(LeftTheTerminalAsFound(session));
}

// The last answer's reply is on screen while the extras merge, which takes seconds here, still
// runs: it does not wait for the closing screen.
TEST(TextAsWritten, TheLastReplyShowsLongBeforeALongExtrasMergeEnds) {
  // About two seconds of merging on an idle machine, more on a busy one.
  constexpr int kExtraLines = 3000000;
  ScratchDirectory scratch;
  ScratchDirectory::WriteFile("TAVIX.CFG", kSampleSiteConfig);
  std::string extras;
  for (int line = 0; line < kExtraLines; ++line) {
    extras += "EXTRA LINE\r\n";
  }
  ScratchDirectory::WriteFile("TAVIX.ADD", extras);
  PtySession session(scratch.Path(), {});
  ASSERT_TRUE(session.WaitForText("What is the status of CD Shareware Breakthrough ?"));
  ASSERT_TRUE(session.WaitForText("3 = REQUEST"));
  session.Send("1");
  ASSERT_TRUE(session.WaitForText("What is the status of CD Games Galore ?"));
  session.Send("2");
  ASSERT_TRUE(session.WaitForText("What is the status of CD Clip Art ?"));
  session.Send("3");
  ASSERT_TRUE(session.WaitForText("You picked REQ!", milliseconds(20000))) << session.Output();
  const auto shown = PtySession::Clock::now();
  EXPECT_FALSE(session.Exited()) << "the reply came only with the end of the run";
  EXPECT_EQ(session.WaitForExit(milliseconds(60000)), 0);
  EXPECT_GT(PtySession::Clock::now() - shown, milliseconds(500))
      << "the reply came only with the end of the run";
  EXPECT_EQ(LineCount(ScratchDirectory::ReadFile("ezrom.mas")),
            static_cast<std::size_t>(kExtraLines) + 4u);
}

}  // namespace
}  // namespace tavix
