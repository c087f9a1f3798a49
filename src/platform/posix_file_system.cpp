#include "platform/posix_file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "platform/buffered_text_file.h"
#include "platform/posix_errors.h"

namespace tavix {

namespace {

constexpr char kCtrlZ = 26;
constexpr off_t kCtrlZWindow = 128;
constexpr mode_t kAnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;
constexpr mode_t kAnyRead = S_IRUSR | S_IRGRP | S_IROTH;
constexpr mode_t kNewFileMode = 0666;

IoError LastError(Transfer transfer = Transfer::kNone) {
  return ErrorNumberFor(errno, transfer);
}

class PosixTextFile : public BufferedTextFile {
 public:
  explicit PosixTextFile(int fd) : fd_(fd) {}
  ~PosixTextFile() override {
    if (fd_ >= 0) {
      ::close(fd_);
    }
  }

  IoError Write(std::string_view bytes) override {
    while (!bytes.empty()) {
      const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
      if (written < 0 && errno == EINTR) {
        continue;
      }
      if (written < 0) {
        return LastError(Transfer::kWrite);
      }
      if (written == 0) {
        return io_error::kDiskWrite;
      }
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return io_error::kNone;
  }

  IoError Close() override {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 ? io_error::kNone : LastError(Transfer::kWrite);
  }

 private:
  IoError Read(std::span<char> into, std::size_t& got) override {
    for (;;) {
      const ssize_t count = ::read(fd_, into.data(), into.size());
      if (count >= 0) {
        got = static_cast<std::size_t>(count);
        return io_error::kNone;
      }
      if (errno != EINTR) {
        return LastError(Transfer::kRead);
      }
    }
  }

  IoError SeekToStart() override {
    return ::lseek(fd_, 0, SEEK_SET) == 0 ? io_error::kNone : LastError(Transfer::kRead);
  }

  int fd_;
};

OpenedFile Opened(int fd) {
  return OpenedFile{io_error::kNone, std::make_unique<PosixTextFile>(fd)};
}

OpenedFile Failed(IoError error) {
  return OpenedFile{error, nullptr};
}

// DOS has read-only files and no unreadable ones; here a file whose permission bits allow nobody
// to write (or to read) counts as such for every user, root included, and a directory is never a
// file.
IoError RefusalFor(const std::string& name, mode_t neededBits) {
  struct stat status {};
  if (::stat(name.c_str(), &status) != 0) {
    return io_error::kNone;  // let the open itself report it
  }
  if (S_ISDIR(status.st_mode)) {
    return io_error::kAccessDenied;
  }
  if (S_ISREG(status.st_mode) && (status.st_mode & neededBits) == 0) {
    return io_error::kAccessDenied;
  }
  return io_error::kNone;
}

// The descriptor, or -1 with `error` set.
int OpenDescriptor(const std::string& name, int flags, mode_t neededBits, IoError& error) {
  error = RefusalFor(name, neededBits);
  if (error != io_error::kNone) {
    return -1;
  }
  const int fd = ::open(name.c_str(), flags | O_CLOEXEC, kNewFileMode);
  if (fd < 0) {
    error = LastError();
  }
  return fd;
}

OpenedFile OpenWithFlags(const std::string& name, int flags, mode_t neededBits) {
  IoError error = io_error::kNone;
  const int fd = OpenDescriptor(name, flags, neededBits, error);
  return fd < 0 ? Failed(error) : Opened(fd);
}

// A Ctrl-Z among the last 128 bytes marks the end of a DOS text file; appending starts there.
IoError CutAtCtrlZ(int fd, const struct stat& status) {
  if (!S_ISREG(status.st_mode) || status.st_size == 0) {
    return io_error::kNone;
  }
  const off_t start = std::max<off_t>(0, status.st_size - kCtrlZWindow);
  std::array<char, kCtrlZWindow> tail{};
  const ssize_t count =
      ::pread(fd, tail.data(), static_cast<std::size_t>(status.st_size - start), start);
  if (count < 0) {
    return LastError(Transfer::kRead);
  }
  const auto end = tail.begin() + count;
  const auto ctrlZ = std::find(tail.begin(), end, kCtrlZ);
  if (ctrlZ != end && ::ftruncate(fd, start + (ctrlZ - tail.begin())) != 0) {
    return LastError(Transfer::kWrite);
  }
  return io_error::kNone;
}

// Opening for appending changes nothing, so the read-only test can look at the open file: the
// one fstat serves it and the Ctrl-Z cut, where a test by name first would cost a call per CD
// and file. A directory is refused by the open itself (EISDIR).
IoError PrepareAppend(int fd) {
  struct stat status {};
  if (::fstat(fd, &status) != 0) {
    return LastError();
  }
  if (S_ISREG(status.st_mode) && (status.st_mode & kAnyWrite) == 0) {
    return io_error::kAccessDenied;
  }
  return CutAtCtrlZ(fd, status);
}

}  // namespace

OpenedFile PosixFileSystem::OpenForReading(const std::string& name) {
  return OpenWithFlags(name, O_RDONLY, kAnyRead);
}

OpenedFile PosixFileSystem::Create(const std::string& name) {
  return OpenWithFlags(name, O_WRONLY | O_CREAT | O_TRUNC, kAnyWrite);
}

OpenedFile PosixFileSystem::CreateNew(const std::string& name) {
  return OpenWithFlags(name, O_WRONLY | O_CREAT | O_EXCL, kAnyWrite);
}

OpenedFile PosixFileSystem::OpenForAppending(const std::string& name) {
  const int fd = ::open(name.c_str(), O_RDWR | O_APPEND | O_CLOEXEC);
  if (fd < 0) {
    return Failed(LastError());
  }
  if (IoError error = PrepareAppend(fd); error != io_error::kNone) {
    ::close(fd);
    return Failed(error);
  }
  return Opened(fd);
}

}  // namespace tavix
