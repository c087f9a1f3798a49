#pragma once

#include "platform/files/io_error.h"

namespace tavix {

enum class Transfer { kNone, kRead, kWrite };

// The one place where errno becomes the error number of the failure report. `transfer` tells a
// device fault while reading from one while writing.
IoError PosixErrorNumber(int errnoValue, Transfer transfer = Transfer::kNone);

}  // namespace tavix
