#pragma once

#include "platform/files/file_system.h"

namespace tavix {

// Files of the current directory through the Win32 file calls. Windows keeps the DOS file
// model: its error numbers are the DOS ones and its read-only attribute is the real thing, so
// both are taken as they are. Reading goes through the same buffered text reader as elsewhere.
class WindowsFileSystem : public FileSystem {
 public:
  OpenedFile OpenForReading(const std::string& name) override;
  OpenedFile Create(const std::string& name) override;
  OpenedFile CreateNew(const std::string& name) override;
  OpenedFile OpenForAppending(const std::string& name) override;
};

}  // namespace tavix
