#pragma once

#include <sys/types.h>

#include <functional>

#include "platform/file_system.h"

namespace tavix {

// Files of the current directory through POSIX calls. Reading goes through a buffer, so a line
// costs no system call per byte, and rewinding a file that fits in the buffer costs none.
class PosixFileSystem : public FileSystem {
 public:
  // Runs before each open, read and write, and again when a signal interrupted one; it may end
  // the run (a break). Long file work thus sees a break or a window change within one call.
  using Interruption = std::function<void()>;

  explicit PosixFileSystem(Interruption onInterrupted = [] {});

  OpenedFile OpenForReading(const std::string& name) override;
  OpenedFile Create(const std::string& name) override;
  OpenedFile CreateNew(const std::string& name) override;
  OpenedFile OpenForAppending(const std::string& name) override;

 private:
  struct Admission {
    mode_t neededBits = 0;  // of which the file's mode must hold one, if it is a regular file
    bool appending = false;
  };

  // The descriptor, or -1 with errno set by a failure other than an interruption.
  int Open(const std::string& name, int flags);
  OpenedFile Admit(const std::string& name, int fd, const Admission& admission);
  OpenedFile Opened(int fd) const;

  Interruption onInterrupted_;
};

}  // namespace tavix
