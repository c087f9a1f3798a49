#pragma once

#include "platform/console/console.h"

namespace tavix {

// The closing lines of a run; no key is awaited and the screen is not cleared.
void ShowClosingScreen(Console& console);

}  // namespace tavix
