#pragma once

#include "platform/terminal_capabilities.h"

namespace tavix {

// The capabilities that the system's terminal database lists for `term` (the TERM variable).
// An unknown or missing TERM, or a build without the database, gives the ANSI defaults.
TerminalCapabilities TerminalCapabilitiesFor(const char* term);

}  // namespace tavix
