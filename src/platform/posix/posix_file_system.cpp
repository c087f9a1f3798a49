#include "platform/posix/posix_file_system.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <optional>

#include "platform/files/buffered_text_file.h"
#include "platform/posix/posix_errors.h"

namespace tavix {

namespace {

constexpr char kCtrlZ = 26;
constexpr off_t kCtrlZWindow = 128;
constexpr mode_t kAnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;
constexpr mode_t kAnyRead = S_IRUSR | S_IRGRP | S_IROTH;
// As many links as the system follows on one name before it gives up.
constexpr int kMostLinksFollowed = 40;

IoError LastError(Transfer transfer) {
  return PosixErrorNumber(errno, transfer);
}

class PosixTextFile : public BufferedTextFile {
 public:
  // `readableEnd`: a file opened for reading reads no further than it reached then, so one that
  // is appended to meanwhile, even through another name, is read once.
  PosixTextFile(int fd, const FileCalls& calls, Transfer direction,
                std::optional<std::uint64_t> readableEnd)
      : fd_(fd), calls_(calls), direction_(direction), readableEnd_(readableEnd) {}
  ~PosixTextFile() override {
    if (fd_ >= 0) {
      calls_.Close(fd_);
    }
  }

  IoError Write(std::string_view bytes) override {
    while (!bytes.empty()) {
      const ssize_t written = calls_.Write(fd_, bytes.data(), bytes.size());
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

  // A close that fails tells the fault in the direction the file was used.
  IoError Close() override {
    const int fd = fd_;
    fd_ = -1;
    if (calls_.Close(fd) == 0) {
      return IoError::kNone;
    }
    if (errno == EINTR) {
      calls_.Interrupted();
      return IoError::kNone;  // the descriptor is released all the same, and must not be again
    }
    return LastError(direction_);
  }

 private:
  IoError Read(std::span<char> into, std::size_t& got) override {
    std::size_t wanted = into.size();
    if (readableEnd_) {
      wanted = static_cast<std::size_t>(
          std::min<std::uint64_t>(wanted, *readableEnd_ - std::min(position_, *readableEnd_)));
    }
    got = 0;
    if (wanted == 0) {
      return IoError::kNone;
    }
    const ssize_t count = calls_.Read(fd_, into.data(), wanted);
    if (count < 0) {
      return LastError(Transfer::kRead);
    }
    got = static_cast<std::size_t>(count);
    position_ += got;
    return IoError::kNone;
  }

  IoError SeekToStart() override {
    if (calls_.SeekToStart(fd_) != 0) {
      return LastError(Transfer::kRead);
    }
    position_ = 0;
    return IoError::kNone;
  }

  int fd_;
  const FileCalls& calls_;
  Transfer direction_;
  std::optional<std::uint64_t> readableEnd_;
  std::uint64_t position_ = 0;
};

OpenedFile Failed(IoError error) {
  return OpenedFile{error, nullptr};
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

// The name the dangling symbolic link `name` points to, as seen from the current directory; none
// when `name` is no link or its file exists.
std::optional<std::string> DanglingLinkTarget(const FileCalls& calls, const std::string& name) {
  std::optional<std::string> target = calls.LinkTarget(name);
  struct statx status {};
  if (!target || target->empty() || calls.StatusByName(name, status) || errno != ENOENT) {
    return std::nullopt;
  }
  const std::size_t slash = name.rfind('/');
  if (target->front() != '/' && slash != std::string::npos) {
    target->insert(0, name, 0, slash + 1);
  }
  return target;
}

}  // namespace

PosixFileSystem::PosixFileSystem(Interruption onInterrupted) : calls_(std::move(onInterrupted)) {}

// Why an open failed. A socket cannot be opened, and a FIFO without a reader cannot be opened
// for writing without waiting: both fail with ENXIO, and are refused like a directory.
IoError PosixFileSystem::OpenFailure(const std::string& name, Transfer direction) const {
  const int openErrno = errno;
  struct statx status {};
  if (openErrno == ENXIO && calls_.StatusByName(name, status) &&
      (S_ISFIFO(status.stx_mode) || S_ISSOCK(status.stx_mode))) {
    return IoError::kAccessDenied;
  }
  return PosixErrorNumber(openErrno, direction);
}

// A device waits as the device does: only a FIFO's open had to be kept from blocking. A regular
// file ignores the flag, so it is left there.
IoError PosixFileSystem::BlockAgain(int fd, mode_t mode, Transfer direction) const {
  if (S_ISREG(mode)) {
    return IoError::kNone;
  }
  const int flags = calls_.GetFlags(fd);
  return flags >= 0 && calls_.SetFlags(fd, flags & ~O_NONBLOCK) == 0 ? IoError::kNone
                                                                     : LastError(direction);
}

// A Ctrl-Z among the last 128 bytes marks the end of a DOS text file; appending starts there.
// Looking for the mark is reading, cutting the file writing.
IoError PosixFileSystem::CutAtCtrlZ(int fd, const struct statx& status) const {
  const auto size = static_cast<off_t>(status.stx_size);
  if (!S_ISREG(status.stx_mode) || size == 0) {
    return IoError::kNone;
  }
  const off_t start = std::max<off_t>(0, size - kCtrlZWindow);
  std::array<char, kCtrlZWindow> tail{};
  const ssize_t count =
      calls_.ReadAt(fd, tail.data(), static_cast<std::size_t>(size - start), start);
  if (count < 0) {
    return LastError(Transfer::kRead);
  }
  const auto end = tail.begin() + count;
  const auto ctrlZ = std::find(tail.begin(), end, kCtrlZ);
  if (ctrlZ != end && calls_.Truncate(fd, start + (ctrlZ - tail.begin())) != 0) {
    return LastError(Transfer::kWrite);
  }
  return IoError::kNone;
}

// The open file, once its type and mode allow what it was opened for (no bits asked of a file
// just created); otherwise it is closed again. The one status call serves the type, the mode,
// the Ctrl-Z cut and the end a reading stops at.
OpenedFile PosixFileSystem::Admit(const std::string& name, int fd, const Admission& admission) {
  if (fd < 0) {
    return Failed(OpenFailure(name, admission.direction));
  }
  struct statx status {};
  IoError error = calls_.Status(fd, status) ? RefusalFor(status.stx_mode, admission.neededBits)
                                            : LastError(admission.direction);
  if (error == IoError::kNone) {
    error = BlockAgain(fd, status.stx_mode, admission.direction);
  }
  if (error == IoError::kNone && admission.appending) {
    error = CutAtCtrlZ(fd, status);
  }
  if (error != IoError::kNone) {
    calls_.Close(fd);
    return Failed(error);
  }
  std::optional<std::uint64_t> readableEnd;
  if (admission.direction == Transfer::kRead && S_ISREG(status.stx_mode)) {
    readableEnd = status.stx_size;
  }
  return Opened(fd, admission.direction, readableEnd);
}

OpenedFile PosixFileSystem::Opened(int fd, Transfer direction,
                                   std::optional<std::uint64_t> readableEnd) const {
  return OpenedFile{IoError::kNone,
                    std::make_unique<PosixTextFile>(fd, calls_, direction, readableEnd)};
}

OpenedFile PosixFileSystem::OpenForReading(const std::string& name) {
  return Admit(name, calls_.Open(name, O_RDONLY),
               {.neededBits = kAnyRead, .direction = Transfer::kRead});
}

// Truncating cannot wait for the open to show what the file is: a read-only file must stay
// whole, so its mode is asked by name first.
OpenedFile PosixFileSystem::Create(const std::string& name) {
  struct statx status {};
  if (calls_.StatusByName(name, status)) {
    if (IoError error = RefusalFor(status.stx_mode, kAnyWrite); error != IoError::kNone) {
      return Failed(error);
    }
  }
  return Admit(name, calls_.Open(name, O_WRONLY | O_CREAT | O_TRUNC), {});
}

// Whatever exists under the name, the open refuses (EEXIST); what it makes is a regular file. A
// dangling symbolic link makes the file it names, as the other creates do: the exclusive create
// is made again on the link's target, so a file that appears there meanwhile stays untouched.
OpenedFile PosixFileSystem::CreateNew(const std::string& name) {
  std::string path = name;
  for (int linksFollowed = 0; linksFollowed <= kMostLinksFollowed; ++linksFollowed) {
    const int fd = calls_.Open(path, O_WRONLY | O_CREAT | O_EXCL);
    if (fd >= 0) {
      return Opened(fd, Transfer::kWrite, std::nullopt);
    }
    std::optional<std::string> target;
    if (errno == EEXIST) {
      target = DanglingLinkTarget(calls_, path);
      errno = EEXIST;
    }
    if (!target) {
      return Failed(OpenFailure(path, Transfer::kWrite));
    }
    path = std::move(*target);
  }
  return Failed(PosixErrorNumber(ELOOP));
}

// Opening for appending changes nothing, so the read-only test can look at the open file. A
// directory is refused by the open itself (EISDIR).
OpenedFile PosixFileSystem::OpenForAppending(const std::string& name) {
  return Admit(name, calls_.Open(name, O_RDWR | O_APPEND),
               {.neededBits = kAnyWrite, .appending = true});
}

}  // namespace tavix
