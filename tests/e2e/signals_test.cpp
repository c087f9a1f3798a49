// Signals and window changes in a real terminal: the run ends, or goes on, with the terminal
// as a shell needs it.

#include <gtest/gtest.h>

#include <csignal>
#include <ostream>
#include <string>
#include <vector>

#include "platform/fakes/scratch_directory.h"
#include "pty_session.h"
#include "sample_folder.h"
#include "signal_at_prompt.h"
#include "terminal_checks.h"

namespace tavix {
namespace {

struct SignalCase {
  const char* name;
  int signalNumber;
  bool duringTheAlarm;  // else at a status prompt

  // By name: ctest keeps the printed case in the test's name, which must not change by build.
  friend void PrintTo(const SignalCase& c, std::ostream* out) { *out << c.name; }
};

class Signals : public testing::TestWithParam<SignalCase> {};

TEST_P(Signals, EndTheRunWithTheTerminalRestored) {
  const SignalCase& c = GetParam();
  ScratchDirectory scratch;
  ScratchDirectory::WriteFile("TAVIX.CFG", kSampleSiteConfig);
  ScratchDirectory::WriteFile("TAVIX.ADD", kSampleExtras);
  PtySession session(scratch.Path(), {});
  SignalAtThePrompt(session, c.signalNumber, c.duringTheAlarm);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(session.WaitForExit(), 128 + c.signalNumber) << session.Output();
  EXPECT_TRUE(LeftTheTerminalAsFound(session)) << session.Output();
  // The generated files are as the stop left them: headers, no footers.
  EXPECT_EQ(LineCount(ScratchDirectory::ReadFile("main.bbs")), 3u);
}

INSTANTIATE_TEST_SUITE_P(TermAndHangUp, Signals,
                         testing::Values(SignalCase{"TermAtAPrompt", SIGTERM, false},
                                         SignalCase{"TermDuringTheAlarm", SIGTERM, true},
                                         SignalCase{"HangUpAtAPrompt", SIGHUP, false},
                                         SignalCase{"HangUpDuringTheAlarm", SIGHUP, true}),
                         [](const testing::TestParamInfo<SignalCase>& param) {
                           return std::string(param.param.name);
                         });

// A window made smaller and larger while the sysop answers changes nothing that follows.
TEST(WindowChanges, DuringARunCorruptNothingThatFollows) {
  ScratchDirectory scratch;
  ScratchDirectory::WriteFile("TAVIX.CFG", kSampleSiteConfig);
  ScratchDirectory::WriteFile("TAVIX.ADD", kSampleExtras);
  PtySession session(scratch.Path(), {});
  ASSERT_TRUE(session.WaitForText("3 = REQUEST")) << session.Output();
  session.Resize(60, 20);
  session.Send("1");
  ASSERT_TRUE(session.WaitForText("What is the status of CD Games Galore ?")) << session.Output();
  session.Resize(100, 30);
  session.Send("2");
  ASSERT_TRUE(session.WaitForText("What is the status of CD Clip Art ?")) << session.Output();
  session.Send("3");
  EXPECT_EQ(session.WaitForExit(), 0) << session.Output();
  EXPECT_TRUE(LeftTheTerminalAsFound(session));

  const std::vector<std::string> lines = Transcript(session);
  const std::vector<std::string> closing = {"Try the -RED parameter!",
                                            "Don't forget to put your CD's in the correct drives!"};
  const auto at = std::search(lines.begin(), lines.end(), closing.begin(), closing.end());
  EXPECT_NE(at, lines.end()) << session.Output();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "You picked REQ!"), 1);
  EXPECT_EQ(LineCount(ScratchDirectory::ReadFile("main.bbs")), 8u);
}

}  // namespace
}  // namespace tavix
