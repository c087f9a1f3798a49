#pragma once

#include <string>

#include "platform/files/file_system.h"

namespace tavix {

// The quiet existence test: opens the file for reading and closes it again, keeping every
// failure silent. True when both steps succeeded.
bool FileExists(FileSystem& files, const std::string& name);

}  // namespace tavix
