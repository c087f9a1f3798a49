#include "platform/posix/terminal_write.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace tavix {

namespace {

bool NotReady(int errnoValue) {
  return errnoValue == EAGAIN || errnoValue == EWOULDBLOCK;
}

// Until the descriptor has room (or fails, which the next write tells); false on a failed wait.
bool AwaitRoom(int fd) {
  pollfd room{.fd = fd, .events = POLLOUT, .revents = 0};
  return ::poll(&room, 1, -1) >= 0 || errno == EINTR || NotReady(errno);
}

}  // namespace

bool WriteAllWaiting(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (written == 0) {
      return false;  // takes nothing and says no reason: nothing to wait for
    } else if (errno != EINTR && (!NotReady(errno) || !AwaitRoom(fd))) {
      return false;
    }
  }
  return true;
}

}  // namespace tavix
