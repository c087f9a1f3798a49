#pragma once

#include "platform/console/console.h"

namespace tavix {

// Puts the title picture straight into screen memory, leaves the console's colours alone and
// moves the cursor to column 1 of row 24, where the date line follows.
void DrawTitle(Console& console);

}  // namespace tavix
