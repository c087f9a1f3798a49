#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pty_session.h"

namespace tavix {

// The terminal after the program has gone is as a shell needs it: its modes as at the start,
// the cursor shown, autowrap on, the pen back to the terminal's own colours, and the cursor at
// the start of a line so nothing is left half-written.
testing::AssertionResult LeftTheTerminalAsFound(PtySession& session);

// Every line the terminal showed, the scrolled-off ones first, trailing blanks removed.
std::vector<std::string> Transcript(PtySession& session);

}  // namespace tavix
