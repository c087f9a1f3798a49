#pragma once

#include "pty_session.h"

namespace tavix {

// Waits in `session` (a run of the sample site) for the first status prompt, or with
// `duringTheAlarm` answers it wrongly and waits for the alarm's message, then sends the signal.
// Fails the test when the prompt or the message never comes.
void SignalAtThePrompt(PtySession& session, int signalNumber, bool duringTheAlarm);

}  // namespace tavix
