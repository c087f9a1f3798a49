#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace tavix {

// The system calls of the file system, each made again while it fails for a reason that passes:
// a signal that interrupts it (EINTR), and, where it means "not yet", EAGAIN: an open that a lease
// holder must first let go of (a Samba share's oplock), or a transfer a network or user-space file
// system asks to repeat. `onInterrupted` runs before every try, so long file work sees a break or a
// window change at once; it may end the run. Each returns as the system call does, with errno set
// by the last failure.
class FileCalls {
 public:
  explicit FileCalls(std::function<void()> onInterrupted)
      : onInterrupted_(std::move(onInterrupted)) {}

  // Never waits for a FIFO's other end: the open is non-blocking.
  int Open(const std::string& name, int flags) const;
  ssize_t Read(int fd, void* into, std::size_t size) const;
  ssize_t ReadAt(int fd, void* into, std::size_t size, off_t offset) const;
  ssize_t Write(int fd, const void* bytes, std::size_t size) const;
  off_t SeekToStart(int fd) const;
  int Truncate(int fd, off_t size) const;
  int GetFlags(int fd) const;
  int SetFlags(int fd, int flags) const;
  // Type, mode and size of the open file.
  bool Status(int fd, struct statx& status) const;
  // Type and mode, following symbolic links as the open does.
  bool StatusByName(const std::string& name, struct statx& status) const;
  // What the symbolic link `name` names, or nothing when it is no link.
  std::optional<std::string> LinkTarget(const std::string& name) const;
  // Not made again: the descriptor is released even when a signal interrupts the close.
  int Close(int fd) const;
  // What an interrupted call that is not made again still owes the signal.
  void Interrupted() const { onInterrupted_(); }

 private:
  template <typename Call>
  auto Retried(Call call, bool notYetPasses) const;
  void WaitAMoment() const;

  std::function<void()> onInterrupted_;
};

}  // namespace tavix
