/*
 * Formats a failed operation's number and place as a report, and throws both in RunEnded to end
 * the run.
 */
#include "routines/check_io.h"

#include <array>
#include <cstdio>

#include "platform/run_ended.h"

namespace tavix {

std::string FailureReport(IoError error, GuardedPlace place) {
  // A three-digit error gives 33 characters plus the terminator.
  std::array<char, 48> text{};
  std::snprintf(text.data(), text.size(), "Runtime error %03d at 0000:%04X.\r\n",
                ErrorNumber(error), static_cast<unsigned>(place.id));
  return text.data();
}

void CheckIo(IoError error, GuardedPlace place) {
  if (error != IoError::kNone) {
    throw RunEnded{ErrorNumber(error), FailureReport(error, place)};
  }
}

}  // namespace tavix
