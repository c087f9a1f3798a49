#pragma once

#include <cerrno>

namespace tavix {

// Makes a system call again while a signal interrupts it (EINTR), for the calls of the terminal,
// the keyboard and the speaker, whose signals only leave flags to look at later. The file
// system's calls have their own (FileCalls), where an interruption may end the run.
// Async-signal-safe.
template <typename Call>
auto Uninterrupted(Call call) {
  for (;;) {
    const auto result = call();
    if (result != -1 || errno != EINTR) {
      return result;
    }
  }
}

}  // namespace tavix
