#pragma once

// The platform of the system the program is built for.
#ifdef _WIN32
#include "platform/windows/windows_platform.h"
namespace tavix {
using SystemPlatform = WindowsPlatform;
}
#else
#include "platform/posix/posix_platform.h"
namespace tavix {
using SystemPlatform = PosixPlatform;
}
#endif
