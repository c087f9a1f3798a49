#pragma once

#include <vector>

#include "platform/keys/terminal_key_strings.h"
#include "platform/screen/terminal_capabilities.h"

namespace tavix {

// What the system's terminal database (ncurses' libtinfo) says of a terminal: what it can do
// and the key strings it sends. Read once at start.
struct TerminfoEntry {
  TerminalCapabilities capabilities;
  std::vector<TerminalKeyString> keyStrings;
};

// The entry for `term` (the TERM variable). An unknown or missing TERM, or a build without the
// database, gives a conservative ANSI set and no key strings of its own.
TerminfoEntry ReadTerminfoEntry(const char* term);

}  // namespace tavix
