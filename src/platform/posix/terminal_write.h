#pragma once

#include <cstddef>
#include <string_view>

namespace tavix {

// Writes every byte to the terminal (or pipe, or file) as a blocking write would, whatever mode
// another program left the descriptor in: one that is non-blocking and not ready (a full pipe, a
// serial line held by XOFF) is waited for until it takes bytes again, and a signal that cuts in
// lets the write go on; its handler's flags act once the bytes are out. Gives up only where the
// descriptor fails otherwise (a terminal that hung up). Async-signal-safe.
bool WriteAllWaiting(int fd, std::string_view bytes);

}  // namespace tavix
