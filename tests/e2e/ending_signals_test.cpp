// Every signal that would end the process, at a prompt and during the alarm: the run ends as
// that signal ends a process, with the terminal as a shell needs it.

#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>
#include <sys/resource.h>

#include <string>

#include "platform/fakes/scratch_directory.h"
#include "pty_session.h"
#include "sample_folder.h"
#include "signal_at_prompt.h"
#include "terminal_checks.h"

namespace tavix {
namespace {

struct EndingSignalCase {
  int signalNumber;
  bool duringTheAlarm;  // else at a status prompt
};

void PrintTo(const EndingSignalCase& c, std::ostream* out) {
  const char* name = sigabbrev_np(c.signalNumber);
  if (name != nullptr) {
    *out << "SIG" << name;
  } else {
    *out << "SIGRTMIN+" << c.signalNumber - SIGRTMIN;
  }
  *out << (c.duringTheAlarm ? " during the alarm" : "");
}

class EndingSignal : public testing::TestWithParam<EndingSignalCase> {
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

TEST_P(EndingSignal, EndsTheRunAsItWouldWithTheTerminalRestored) {
  const EndingSignalCase& c = GetParam();
  ScratchDirectory scratch;
  ScratchDirectory::WriteFile("TAVIX.CFG", kSampleSiteConfig);
  ScratchDirectory::WriteFile("TAVIX.ADD", kSampleExtras);
  PtySession session(scratch.Path(), {});
  SignalAtThePrompt(session, c.signalNumber, c.duringTheAlarm);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(session.WaitForExit(), 128 + c.signalNumber) << session.Output();
  EXPECT_TRUE(LeftTheTerminalAsFound(session)) << session.Output();
}

// Those the terminal once forgot, and the real-time range's two ends.
INSTANTIATE_TEST_SUITE_P(
    AtAPrompt, EndingSignal,
    testing::Values(EndingSignalCase{SIGUSR1, false}, EndingSignalCase{SIGUSR2, false},
                    EndingSignalCase{SIGALRM, false}, EndingSignalCase{SIGXCPU, false},
                    EndingSignalCase{SIGVTALRM, false}, EndingSignalCase{SIGPROF, false},
                    EndingSignalCase{SIGSYS, false}, EndingSignalCase{SIGTRAP, false},
                    EndingSignalCase{SIGPWR, false}, EndingSignalCase{SIGSTKFLT, false},
                    EndingSignalCase{SIGIO, false}, EndingSignalCase{SIGRTMIN, false},
                    EndingSignalCase{SIGRTMAX, false}));
INSTANTIATE_TEST_SUITE_P(DuringTheAlarm, EndingSignal,
                         testing::Values(EndingSignalCase{SIGUSR1, true}));

}  // namespace
}  // namespace tavix
