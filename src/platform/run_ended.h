#pragma once

#include <string>

namespace tavix {

// Thrown to end the run at once, from wherever the run stands. Nothing is cleaned up on the way
// out: every file has already received what was written to it. The entry point restores the
// terminal, writes `report` (if any) to standard output and exits with `exitCode`.
struct RunEnded {
  int exitCode = 0;
  std::string report;
};

}  // namespace tavix
