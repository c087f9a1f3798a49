#pragma once

#include <vector>

#include "platform/terminal_key_strings.h"

namespace tavix {

// The key strings the terminfo entry of $TERM lists (through ncurses' libtinfo); none when TERM
// is unset or names no entry this system has.
std::vector<TerminalKeyString> TerminfoKeyStrings(int outputFd);

}  // namespace tavix
