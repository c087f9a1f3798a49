#include "platform/posix/file_calls.h"

#include <time.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>

namespace tavix {

namespace {

constexpr mode_t kNewFileMode = 0666;
// How long a call that was told "not yet" waits before it asks again: short beside the second
// a lease holder usually takes, long enough not to spin.
constexpr long kRetryPauseNanoseconds = 10'000'000;

bool NotYet(int errnoValue) {
  return errnoValue == EAGAIN || errnoValue == EWOULDBLOCK;
}

}  // namespace

template <typename Call>
auto FileCalls::Retried(Call call, bool notYetPasses) const {
  for (;;) {
    onInterrupted_();
    const auto result = call();
    if (result != -1) {
      return result;
    }
    if (errno == EINTR) {
      continue;
    }
    if (notYetPasses && NotYet(errno)) {
      WaitAMoment();
    } else {
      return result;
    }
  }
}

// A signal that cuts the pause short has its turn as it would in the call.
void FileCalls::WaitAMoment() const {
  const timespec pause{.tv_sec = 0, .tv_nsec = kRetryPauseNanoseconds};
  if (::nanosleep(&pause, nullptr) != 0 && errno == EINTR) {
    onInterrupted_();
  }
}

int FileCalls::Open(const std::string& name, int flags) const {
  return Retried([&] { return ::open(name.c_str(), flags | O_NONBLOCK | O_CLOEXEC, kNewFileMode); },
                 true);
}

ssize_t FileCalls::Read(int fd, void* into, std::size_t size) const {
  return Retried([&] { return ::read(fd, into, size); }, true);
}

ssize_t FileCalls::ReadAt(int fd, void* into, std::size_t size, off_t offset) const {
  return Retried([&] { return ::pread(fd, into, size, offset); }, true);
}

ssize_t FileCalls::Write(int fd, const void* bytes, std::size_t size) const {
  return Retried([&] { return ::write(fd, bytes, size); }, true);
}

off_t FileCalls::SeekToStart(int fd) const {
  return Retried([&] { return ::lseek(fd, 0, SEEK_SET); }, false);
}

int FileCalls::Truncate(int fd, off_t size) const {
  return Retried([&] { return ::ftruncate(fd, size); }, false);
}

int FileCalls::GetFlags(int fd) const {
  return Retried([&] { return ::fcntl(fd, F_GETFL); }, false);
}

int FileCalls::SetFlags(int fd, int flags) const {
  return Retried([&] { return ::fcntl(fd, F_SETFL, flags); }, false);
}

// Type, mode and size only: a status that asks for the timestamps makes the kernel stamp the
// next write finely, which dirties the inode on every append.
bool FileCalls::Status(int fd, struct statx& status) const {
  return Retried(
             [&] {
               return ::statx(fd, "", AT_EMPTY_PATH, STATX_TYPE | STATX_MODE | STATX_SIZE, &status);
             },
             false) == 0;
}

bool FileCalls::StatusByName(const std::string& name, struct statx& status) const {
  return Retried(
             [&] { return ::statx(AT_FDCWD, name.c_str(), 0, STATX_TYPE | STATX_MODE, &status); },
             false) == 0;
}

std::optional<std::string> FileCalls::LinkTarget(const std::string& name) const {
  std::array<char, PATH_MAX> target{};
  const ssize_t length =
      Retried([&] { return ::readlink(name.c_str(), target.data(), target.size()); }, false);
  if (length < 0 || static_cast<std::size_t>(length) == target.size()) {
    return std::nullopt;
  }
  return std::string(target.data(), static_cast<std::size_t>(length));
}

int FileCalls::Close(int fd) const {
  return ::close(fd);
}

}  // namespace tavix
