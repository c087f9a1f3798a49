#pragma once

#include <span>
#include <string>

#include "platform/platform.h"

namespace tavix {

struct RunOutcome {
  int exitCode = 0;
  std::string report;  // the failure report for standard output, or empty
};

// The whole run, from the parameter check to the closing screen. The console has been started
// already (the platform made it); the caller restores the terminal, then writes the report.
RunOutcome RunTavix(Platform& platform, std::span<const std::string> parameters);

}  // namespace tavix
