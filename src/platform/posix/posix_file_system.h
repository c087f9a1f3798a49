#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/files/file_system.h"
#include "platform/posix/file_calls.h"
#include "platform/posix/posix_errors.h"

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
    // Which way the file is used: a device fault is a read or a write fault by it.
    Transfer direction = Transfer::kWrite;
  };

  IoError OpenFailure(const std::string& name, Transfer direction) const;
  IoError BlockAgain(int fd, mode_t mode, Transfer direction) const;
  IoError CutAtCtrlZ(int fd, const struct statx& status) const;
  OpenedFile Admit(const std::string& name, int fd, const Admission& admission);
  OpenedFile Opened(int fd, Transfer direction, std::optional<std::uint64_t> readableEnd) const;

  FileCalls calls_;
};

}  // namespace tavix
