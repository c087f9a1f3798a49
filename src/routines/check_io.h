#pragma once

#include <cstdint>
#include <string>

#include "platform/files/io_error.h"

namespace tavix {

// A place in the program where an operation is guarded; its number appears in the failure
// report. Every place has a value of its own, taken from its library's range:
//   02xx site configuration file   03xx setup wizard   04xx master list
//   05xx colour menu               06xx plain menu     07xx extras merge
struct GuardedPlace {
  std::uint16_t id;

  friend bool operator==(const GuardedPlace&, const GuardedPlace&) = default;
};

// "Runtime error 002 at 0000:0204." and CR LF.
std::string FailureReport(IoError error, GuardedPlace place);

// Does nothing when the operation succeeded; otherwise ends the run with the failure report and
// the error number as exit code.
void CheckIo(IoError error, GuardedPlace place);

}  // namespace tavix
