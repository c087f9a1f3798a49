#pragma once

#include <cstdint>

#include "platform/files/io_error.h"

namespace tavix {

// The one place where a GetLastError code becomes the error number of the failure report. The
// Windows numbers below 19 are the DOS numbers and pass unchanged (2 file not found, 3 path not
// found, 4 too many open files, 5 access denied ...); the DOS critical errors 19-31 become the
// runtime errors 150-162 as a DOS program reports them; a full disk is the disk write error.
IoError WindowsErrorNumber(std::uint32_t lastError);

// The error of the last failed Windows call, mapped.
IoError LastWindowsError();

}  // namespace tavix
