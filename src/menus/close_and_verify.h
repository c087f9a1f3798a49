#pragma once

#include <memory>
#include <string>

#include "platform/files/file_system.h"
#include "routines/check_io.h"

namespace tavix {

// The end of every write to a generated file: close it (which writes out what is buffered), open
// it once for reading and close it again, proving the door will be able to read it. The close
// and the reopening are guarded together at `closeAndReopen`, the last close at `closeAgain`.
void CloseAndVerify(FileSystem& files, std::unique_ptr<TextFile> file, const std::string& name,
                    GuardedPlace closeAndReopen, GuardedPlace closeAgain);

}  // namespace tavix
