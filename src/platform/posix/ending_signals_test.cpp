/*
 * Checks EndingSignals against what the system really does: a forked child raises each catchable
 * signal, and the numbers that kill it must equal the returned list, order included. A second test
 * checks the exclusions.
 */
#include "platform/posix/ending_signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace tavix {
namespace {

// Whether the signal, left to its default action, ends a process: a child raises it and shows.
bool EndsAChild(int signalNumber) {
  const pid_t child = fork();
  if (child == 0) {
    signal(signalNumber, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    // A blocked signal would only stay pending, and the child would exit normally as if the signal
    // were harmless.
    sigprocmask(SIG_SETMASK, &none, nullptr);
    raise(signalNumber);
    // Skips the exit handlers and buffered output inherited from the test process.
    _exit(0);
  }
  int status = 0;
  // Without WUNTRACED, a child stopped by SIGTSTP would be waited for forever.
  waitpid(child, &status, WUNTRACED);
  if (WIFSTOPPED(status)) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return false;
  }
  return WIFSIGNALED(status) && WTERMSIG(status) == signalNumber;
}

TEST(EndingSignals, AreEverySignalWhoseDefaultEndsTheProcess) {
  std::vector<int> ending;
  for (int signalNumber = 1; signalNumber < NSIG; ++signalNumber) {
    struct sigaction current {};
    const bool catchable = sigaction(signalNumber, nullptr, &current) == 0 &&
                           signalNumber != SIGKILL && signalNumber != SIGSTOP;
    if (catchable && EndsAChild(signalNumber)) {
      ending.push_back(signalNumber);
    }
  }
  EXPECT_EQ(EndingSignals({}), ending);
  // The real-time signals are among them, not only the classic ones.
  EXPECT_GT(ending.size(), 40u);
}

TEST(EndingSignals, LeaveOutThoseHandledOtherwise) {
  const int handled[] = {SIGINT, SIGRTMIN};
  const std::vector<int> signals = EndingSignals(handled);
  EXPECT_EQ(std::count(signals.begin(), signals.end(), SIGINT), 0);
  EXPECT_EQ(std::count(signals.begin(), signals.end(), SIGRTMIN), 0);
  // Exactly two fewer, so nothing else was dropped.
  EXPECT_EQ(signals.size(), EndingSignals({}).size() - 2);
}

}  // namespace
}  // namespace tavix
