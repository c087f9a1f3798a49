/*
 * Plays whole runs at a terminal and checks the screen, the exit code and that the terminal's
 * modes come back. The fixture writes a finished configuration of three CDs before each test, so a
 * run starts at the status questions and not in the wizard. The tests wait for a prompt before
 * they send a key, and for the exit before they compare modes, since a running program may still
 * have its own set.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "platform/fakes/scratch_directory.h"
#include "pty_session.h"

namespace tavix {
namespace {

using Colour = VTermScreenModel::Colour;

// The palette index a terminal shows for a PC foreground colour (bright colours are 8-15).
constexpr int kTerminalYellow = 11;
constexpr int kTerminalWhite = 15;
constexpr int kTerminalLightRed = 9;
constexpr int kTerminalLightGreen = 10;

// The board's name and the number of CDs, then five lines for each CD in the order the wizard asks
// for them: name, key, path, security and drive letter.
const std::string kSiteConfig =
    "Night Owl BBS\r\n3\r\n\r\n"
    "Shareware Breakthrough\r\nA\r\nC:\\CDROM\\SHARE\\EZROM.CFG\r\n>25\r\nE\r\n\r\n"
    "Games Galore\r\nB\r\nC:\\CDROM\\GAMES\\EZROM.CFG\r\n>10\r\nF\r\n\r\n"
    "Clip Art\r\nC\r\nC:\\CDROM\\CLIPART\\EZROM.CFG\r\n>50\r\nG\r\n\r\n";
// With this file in place, the notice that TAVIX.ADD was just made does not come up.
const std::string kExtras = "DISKS\r\n";

struct RealTerminal : testing::Test {
  ScratchDirectory scratch;

  void SetUp() override {
    ScratchDirectory::WriteFile("TAVIX.CFG", kSiteConfig);
    ScratchDirectory::WriteFile("TAVIX.ADD", kExtras);
  }

  // The cell where `text` starts on the screen.
  static VTermScreenModel::CellView CellOf(PtySession& session, const std::string& text) {
    for (int row = 1; row <= session.Screen().Rows(); ++row) {
      const std::string line = session.Row(row);
      // The offset counts bytes from 0 and the cells count from 1, so a text at the row's start
      // gives column 1. Bytes and columns agree as long as what precedes the text is ASCII.
      const std::size_t at = line.find(text);
      if (at != std::string::npos) {
        return session.Screen().CellAt(static_cast<int>(at) + 1, row);
      }
    }
    // The failure shows the whole screen, and the empty cell returned lets the test go on to its
    // other checks.
    std::string screen;
    for (int row = 1; row <= session.Screen().Rows(); ++row) {
      screen += session.Row(row) + "\n";
    }
    ADD_FAILURE() << "not on screen: " << text << "\n" << screen;
    return {};
  }
};

TEST_F(RealTerminal, ACompleteRunShowsTheColoursAndRestoresTheTerminal) {
  PtySession session(scratch.Path(), {});
  ASSERT_TRUE(session.WaitForText("What is the status of CD Shareware Breakthrough ?"))
      << session.Output();
  // The menu is waited for as well, because CellOf looks at the screen as it stands and does not
  // wait.
  ASSERT_TRUE(session.WaitForText("3 = REQUEST"));
  EXPECT_EQ(CellOf(session, "Today is: ").foreground, Colour::Indexed(kTerminalWhite));
  EXPECT_EQ(CellOf(session, "What is the status").foreground, Colour::Indexed(kTerminalYellow));
  EXPECT_EQ(CellOf(session, "1 = ONLINE").foreground, Colour::Indexed(kTerminalWhite));

  session.Send("1");
  ASSERT_TRUE(session.WaitForText("Please put CD Shareware Breakthrough in the E drive..."));
  const auto notice = CellOf(session, "Please put CD");
  EXPECT_TRUE(notice.blink);
  EXPECT_EQ(notice.foreground, Colour::Indexed(kTerminalLightRed));
  EXPECT_EQ(CellOf(session, "You picked ON !").foreground, Colour::Indexed(kTerminalLightGreen));

  // This answers Games Galore, the second CD; the question about the third shows that the key was
  // taken.
  session.Send("2");
  ASSERT_TRUE(session.WaitForText("What is the status of CD Clip Art ?"));
  session.Send("3");
  // WaitForExit also reads what is left in the terminal, so the closing line is on the screen for
  // the next check.
  EXPECT_EQ(session.WaitForExit(), 0) << session.Output();
  EXPECT_TRUE(session.ScreenContains("Don't forget to put your CD's in the correct drives!"));
  EXPECT_TRUE(SameModes(session.Modes(), session.ModesAtStart()));
  EXPECT_NE(session.Output().find("\x1b[?7h"), std::string::npos);  // autowrap back on
}

TEST_F(RealTerminal, ARejectedKeyEndsWithTryAgainAndExitCodeOne) {
  PtySession session(scratch.Path(), {.arguments = {"-red"}});
  ASSERT_TRUE(session.WaitForText("3 = REQUEST"));
  session.Send("x");
  EXPECT_EQ(session.WaitForExit(), 1);
  EXPECT_TRUE(session.ScreenContains("Try Again!"));
  EXPECT_TRUE(SameModes(session.Modes(), session.ModesAtStart()));
}

TEST_F(RealTerminal, CtrlCShowsCaretCAndEndsWith255) {
  PtySession session(scratch.Path(), {});
  ASSERT_TRUE(session.WaitForText("3 = REQUEST"));
  // Byte 3 is what a terminal sends for Ctrl-C. A death by SIGINT would be reported as 128 + 2 =
  // 130, so 255 shows that the program ended by its own exit.
  session.Send("\x03");
  EXPECT_EQ(session.WaitForExit(), 255);
  EXPECT_TRUE(session.ScreenContains("^C"));
  EXPECT_TRUE(SameModes(session.Modes(), session.ModesAtStart()));
}

TEST_F(RealTerminal, ARefusedParameterIsAnsweredBelowTheCommandLine) {
  // Removed so that the check below can tell that a refused run does not make it anew.
  std::filesystem::remove("TAVIX.ADD");
  // The case of the letter matters: "-red" above still reaches the prompt, while "-Red" is
  // refused.
  PtySession session(scratch.Path(), {.arguments = {"-Red"}});
  EXPECT_EQ(session.WaitForExit(), 1);
  EXPECT_EQ(session.Row(1), "Bad Parameter! Try Again!");
  // Nothing moved the cursor or painted the screen before the message.
  EXPECT_EQ(session.Output().rfind("Bad Parameter! Try Again!\r\n", 0), 0u) << session.Output();
  EXPECT_FALSE(ScratchDirectory::Exists("ezrom.mas"));
  EXPECT_FALSE(ScratchDirectory::Exists("TAVIX.ADD"));
  EXPECT_TRUE(SameModes(session.Modes(), session.ModesAtStart()));
}

TEST_F(RealTerminal, TermSignalAtAPromptRestoresTheTerminal) {
  PtySession session(scratch.Path(), {});
  ASSERT_TRUE(session.WaitForText("3 = REQUEST"));
  session.Signal(SIGTERM);
  // 128 + 15 = 143 comes out whether the program exits with that code or dies of the signal, so it
  // is the comparison of modes that shows the terminal was restored.
  EXPECT_EQ(session.WaitForExit(), 128 + SIGTERM);
  EXPECT_TRUE(SameModes(session.Modes(), session.ModesAtStart()));
}

}  // namespace
}  // namespace tavix
