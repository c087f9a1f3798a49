#include "platform/posix/ending_signals.h"

#include <signal.h>

#include <algorithm>

namespace tavix {

namespace {

// The signals whose default is to be ignored, to stop or to continue, and the two no process
// can catch. Every other signal the system has ends the process by default.
constexpr int kNotEnding[] = {SIGCHLD, SIGCONT, SIGSTOP,  SIGTSTP, SIGTTIN,
                              SIGTTOU, SIGURG,  SIGWINCH, SIGKILL};

bool EndsByDefault(int signalNumber) {
  return std::find(std::begin(kNotEnding), std::end(kNotEnding), signalNumber) ==
         std::end(kNotEnding);
}

// The C library keeps a few numbers below SIGRTMIN for itself and refuses even to tell their
// disposition.
bool OpenToPrograms(int signalNumber) {
  struct sigaction current {};
  return sigaction(signalNumber, nullptr, &current) == 0;
}

}  // namespace

std::vector<int> EndingSignals(std::span<const int> handledOtherwise) {
  std::vector<int> signals;
  for (int signalNumber = 1; signalNumber < NSIG; ++signalNumber) {
    const bool handled = std::find(handledOtherwise.begin(), handledOtherwise.end(),
                                   signalNumber) != handledOtherwise.end();
    if (OpenToPrograms(signalNumber) && EndsByDefault(signalNumber) && !handled) {
      signals.push_back(signalNumber);
    }
  }
  return signals;
}

}  // namespace tavix
