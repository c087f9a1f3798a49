#include "signal_at_prompt.h"

#include <gtest/gtest.h>

namespace tavix {

void SignalAtThePrompt(PtySession& session, int signalNumber, bool duringTheAlarm) {
  ASSERT_TRUE(session.WaitForText("3 = REQUEST")) << session.Output();
  if (duringTheAlarm) {
    session.Send("x");
    // The alarm sounds for 800 ms after the line.
    ASSERT_TRUE(session.WaitForText("Try Again!")) << session.Output();
  }
  session.Signal(signalNumber);
}

}  // namespace tavix
