// Signals and window changes in a real terminal: the run ends, or goes on, with the terminal
// as a shell needs it.

#include <gtest/gtest.h>
#include <string.h>
#include <sys/resource.h>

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
  int signalNumber;
  bool duringTheAlarm;  // else at a status prompt
};

// By name: ctest keeps the case in the test's name, which must not change from build to build.
std::string CaseName(const testing::TestParamInfo<SignalCase>& info) {
  const SignalCase& c = info.param;
  const char* abbreviation = sigabbrev_np(c.signalNumber);
  std::string name = abbreviation != nullptr ? std::string(abbreviation)
                                             : "RTMIN" + std::to_string(c.signalNumber - SIGRTMIN);
  return name + (c.duringTheAlarm ? "DuringTheAlarm" : "AtAPrompt");
}

class Signals : public testing::TestWithParam<SignalCase> {
 protected:
  // The signals that dump core would leave a core file in the scratch folder, slowly.
  void SetUp() override {
    getrlimit(RLIMIT_CORE, &core_);
    const rlimit none{0, core_.rlim_max};
    setrlimit(RLIMIT_CORE, &none);
  }
  void TearDown() override { setrlimit(RLIMIT_CORE, &core_); }

  rlimit core_{};
};

// Every signal that would end the process ends the run as it ends a process, with the terminal
// as a shell needs it.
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

// The termination and hang-up a session's end sends, those the terminal once forgot, and the
// real-time range's two ends.
INSTANTIATE_TEST_SUITE_P(AtAPrompt, Signals,
                         testing::Values(SignalCase{SIGTERM, false}, SignalCase{SIGHUP, false},
                                         SignalCase{SIGUSR1, false}, SignalCase{SIGUSR2, false},
                                         SignalCase{SIGALRM, false}, SignalCase{SIGXCPU, false},
                                         SignalCase{SIGVTALRM, false}, SignalCase{SIGPROF, false},
                                         SignalCase{SIGSYS, false}, SignalCase{SIGTRAP, false},
                                         SignalCase{SIGPWR, false}, SignalCase{SIGSTKFLT, false},
                                         SignalCase{SIGIO, false}, SignalCase{SIGRTMIN, false},
                                         SignalCase{SIGRTMAX, false}),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(DuringTheAlarm, Signals,
                         testing::Values(SignalCase{SIGTERM, true}, SignalCase{SIGHUP, true},
                                         SignalCase{SIGUSR1, true}),
                         CaseName);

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
