#include "platform/posix/posix_file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "platform/buffered_text_file.h"
#include "platform/posix/posix_errors.h"

namespace tavix {

namespace {

constexpr char kCtrlZ = 26;
constexpr off_t kCtrlZWindow = 128;
constexpr mode_t kAnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;
constexpr mode_t kAnyRead = S_IRUSR | S_IRGRP | S_IROTH;
constexpr mode_t kNewFileMode = 0666;

IoError LastError(Transfer transfer = Transfer::kNone) {
  return PosixErrorNumber(errno, transfer);
}

// Makes the call again while a signal interrupts it, giving `onInterrupted` its turn before
// each try: long file work still sees a break or a window change at once.
template <typename Call>
auto Uninterrupted(const PosixFileSystem::Interruption& onInterrupted, Call call) {
  for (;;) {
    onInterrupted();
    const auto result = call();
    if (result >= 0 || errno != EINTR) {
      return result;
    }
  }
}

class PosixTextFile : public BufferedTextFile {
 public:
  PosixTextFile(int fd, const PosixFileSystem::Interruption& onInterrupted)
      : fd_(fd), onInterrupted_(onInterrupted) {}
  ~PosixTextFile() override {
    if (fd_ >= 0) {
      ::close(fd_);
    }
  }

  IoError Write(std::string_view bytes) override {
    while (!bytes.empty()) {
      const ssize_t written =
          Uninterrupted(onInterrupted_, [&] { return ::write(fd_, bytes.data(), bytes.size()); });
      if (written < 0) {
        return LastError(Transfer::kWrite);
      }
      if (written == 0) {
        return IoError::kDiskWrite;
      }
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return IoError::kNone;
  }

  IoError Close() override {
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) == 0) {
      return IoError::kNone;
    }
    if (errno == EINTR) {
      onInterrupted_();
      return IoError::kNone;  // the descriptor is released all the same, and must not be again
    }
    return LastError(Transfer::kWrite);
  }

 private:
  IoError Read(std::span<char> into, std::size_t& got) override {
    const ssize_t count =
        Uninterrupted(onInterrupted_, [&] { return ::read(fd_, into.data(), into.size()); });
    if (count < 0) {
      return LastError(Transfer::kRead);
    }
    got = static_cast<std::size_t>(count);
    return IoError::kNone;
  }

  IoError SeekToStart() override {
    return ::lseek(fd_, 0, SEEK_SET) == 0 ? IoError::kNone : LastError(Transfer::kRead);
  }

  int fd_;
  const PosixFileSystem::Interruption& onInterrupted_;
};

OpenedFile Failed(IoError error) {
  return OpenedFile{error, nullptr};
}

// Type, mode and size only: a status that asks for the timestamps makes the kernel stamp the
// next write finely, which dirties the inode on every append.
constexpr unsigned kTypeAndMode = STATX_TYPE | STATX_MODE;

bool StatusOf(int fd, struct statx& status) {
  return ::statx(fd, "", AT_EMPTY_PATH, kTypeAndMode | STATX_SIZE, &status) == 0;
}

// Follows symbolic links, as the open does.
bool StatusByName(const std::string& name, struct statx& status) {
  return ::statx(AT_FDCWD, name.c_str(), 0, kTypeAndMode, &status) == 0;
}

// DOS has read-only files and no unreadable ones; here a file whose permission bits allow nobody
// to write (or to read) counts as such for every user, root included. A directory is never a
// file, and neither is a FIFO or a socket, whose opening or reading could wait for ever.
IoError RefusalFor(mode_t mode, mode_t neededBits) {
  if (S_ISDIR(mode) || S_ISFIFO(mode) || S_ISSOCK(mode)) {
    return IoError::kAccessDenied;
  }
  if (S_ISREG(mode) && neededBits != 0 && (mode & neededBits) == 0) {
    return IoError::kAccessDenied;
  }
  return IoError::kNone;
}

// Why an open failed. A socket cannot be opened, and a FIFO without a reader cannot be opened
// for writing without waiting: both fail with ENXIO, and are refused like a directory.
IoError OpenFailure(const std::string& name) {
  const int openErrno = errno;
  struct statx status {};
  if (openErrno == ENXIO && StatusByName(name, status) &&
      (S_ISFIFO(status.stx_mode) || S_ISSOCK(status.stx_mode))) {
    return IoError::kAccessDenied;
  }
  return PosixErrorNumber(openErrno);
}

// A device waits as the device does: only a FIFO's open had to be kept from blocking. A regular
// file ignores the flag, so it is left there.
IoError BlockAgain(int fd, mode_t mode) {
  if (S_ISREG(mode)) {
    return IoError::kNone;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  return flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0 ? IoError::kNone
                                                                      : LastError();
}

// A Ctrl-Z among the last 128 bytes marks the end of a DOS text file; appending starts there.
IoError CutAtCtrlZ(int fd, const struct statx& status) {
  const auto size = static_cast<off_t>(status.stx_size);
  if (!S_ISREG(status.stx_mode) || size == 0) {
    return IoError::kNone;
  }
  const off_t start = std::max<off_t>(0, size - kCtrlZWindow);
  std::array<char, kCtrlZWindow> tail{};
  const ssize_t count = ::pread(fd, tail.data(), static_cast<std::size_t>(size - start), start);
  if (count < 0) {
    return LastError(Transfer::kRead);
  }
  const auto end = tail.begin() + count;
  const auto ctrlZ = std::find(tail.begin(), end, kCtrlZ);
  if (ctrlZ != end && ::ftruncate(fd, start + (ctrlZ - tail.begin())) != 0) {
    return LastError(Transfer::kWrite);
  }
  return IoError::kNone;
}

}  // namespace

PosixFileSystem::PosixFileSystem(Interruption onInterrupted)
    : onInterrupted_(std::move(onInterrupted)) {}

// Never waits: a FIFO opened for reading would wait for a writer.
int PosixFileSystem::Open(const std::string& name, int flags) {
  return Uninterrupted(onInterrupted_, [&] {
    return ::open(name.c_str(), flags | O_NONBLOCK | O_CLOEXEC, kNewFileMode);
  });
}

// The open file, once its type and mode allow what it was opened for (no bits asked of a file
// just created); otherwise it is closed again. The one status call serves the type, the mode and
// the Ctrl-Z cut.
OpenedFile PosixFileSystem::Admit(const std::string& name, int fd, const Admission& admission) {
  if (fd < 0) {
    return Failed(OpenFailure(name));
  }
  struct statx status {};
  IoError error =
      StatusOf(fd, status) ? RefusalFor(status.stx_mode, admission.neededBits) : LastError();
  if (error == IoError::kNone) {
    error = BlockAgain(fd, status.stx_mode);
  }
  if (error == IoError::kNone && admission.appending) {
    error = CutAtCtrlZ(fd, status);
  }
  if (error != IoError::kNone) {
    ::close(fd);
    return Failed(error);
  }
  return Opened(fd);
}

OpenedFile PosixFileSystem::Opened(int fd) const {
  return OpenedFile{IoError::kNone, std::make_unique<PosixTextFile>(fd, onInterrupted_)};
}

OpenedFile PosixFileSystem::OpenForReading(const std::string& name) {
  return Admit(name, Open(name, O_RDONLY), {.neededBits = kAnyRead});
}

// Truncating cannot wait for the open to show what the file is: a read-only file must stay
// whole, so its mode is asked by name first.
OpenedFile PosixFileSystem::Create(const std::string& name) {
  struct statx status {};
  if (StatusByName(name, status)) {
    if (IoError error = RefusalFor(status.stx_mode, kAnyWrite); error != IoError::kNone) {
      return Failed(error);
    }
  }
  return Admit(name, Open(name, O_WRONLY | O_CREAT | O_TRUNC), {});
}

// Whatever exists under the name, the open refuses (EEXIST); what it makes is a regular file.
OpenedFile PosixFileSystem::CreateNew(const std::string& name) {
  const int fd = Open(name, O_WRONLY | O_CREAT | O_EXCL);
  return fd < 0 ? Failed(OpenFailure(name)) : Opened(fd);
}

// Opening for appending changes nothing, so the read-only test can look at the open file. A
// directory is refused by the open itself (EISDIR).
OpenedFile PosixFileSystem::OpenForAppending(const std::string& name) {
  return Admit(name, Open(name, O_RDWR | O_APPEND), {.neededBits = kAnyWrite, .appending = true});
}

}  // namespace tavix
