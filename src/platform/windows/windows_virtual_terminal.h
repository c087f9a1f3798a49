#pragma once

#include <windows.h>

namespace tavix {

// Switches the console output to virtual-terminal processing and keeps it only if the console
// acts on an escape sequence: some consoles (Wine's among them) accept the mode but then store
// the sequences as text. The trial leaves the screen and the cursor as they were; the console is
// back in `savedMode` when the answer is false.
bool SwitchToVirtualTerminal(HANDLE output, DWORD savedMode);

}  // namespace tavix
