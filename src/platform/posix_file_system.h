#pragma once

#include "platform/file_system.h"

namespace tavix {

// Files of the current directory through POSIX calls. Reading goes through a buffer, so a line
// costs no system call per byte, and rewinding a file that fits in the buffer costs none.
class PosixFileSystem : public FileSystem {
 public:
  OpenedFile OpenForReading(const std::string& name) override;
  OpenedFile Create(const std::string& name) override;
  OpenedFile CreateNew(const std::string& name) override;
  OpenedFile OpenForAppending(const std::string& name) override;
};

}  // namespace tavix
