#pragma once

#include <string>

#include "platform/platform.h"

namespace tavix {

inline const std::string kExtrasFile = "TAVIX.ADD";

// Copies the sysop's extra lines from TAVIX.ADD to the end of the master list, each cut to 80
// characters. A missing TAVIX.ADD is first made with three default lines, with a warning and a
// key wait on the console; one that exists is never changed.
void MergeExtras(Platform& platform);

}  // namespace tavix
