#include "platform/posix/testing/lease_holder.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tavix {

namespace {

// In the child: only async-signal-safe calls, as the parent may have threads.
[[noreturn]] void HoldLease(const std::string& name, int lease, int ready, const sigset_t& io) {
  const int fd = ::open(name.c_str(), lease == F_RDLCK ? O_RDONLY : O_RDWR);
  const char held = fd >= 0 && ::fcntl(fd, F_SETLEASE, lease) == 0 ? 'y' : 'n';
  [[maybe_unused]] const ssize_t sent = ::write(ready, &held, 1);
  int signalNumber = 0;
  sigwait(&io, &signalNumber);
  ::sleep(1);
  ::fcntl(fd, F_SETLEASE, F_UNLCK);
  ::_exit(0);
}

}  // namespace

LeaseHolder::LeaseHolder(const std::string& name, int lease) {
  int ready[2];
  if (::pipe(ready) != 0) {
    return;
  }
  // Blocked before the fork, so the break cannot come before the child waits for it.
  sigset_t io;
  sigemptyset(&io);
  sigaddset(&io, SIGIO);
  sigset_t previous;
  pthread_sigmask(SIG_BLOCK, &io, &previous);
  child_ = ::fork();
  if (child_ == 0) {
    HoldLease(name, lease, ready[1], io);
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  char held = 'n';
  held_ = child_ > 0 && ::read(ready[0], &held, 1) == 1 && held == 'y';
  ::close(ready[0]);
  ::close(ready[1]);
}

LeaseHolder::~LeaseHolder() {
  if (child_ > 0) {
    ::kill(child_, SIGKILL);
    int status = 0;
    ::waitpid(child_, &status, 0);
  }
}

}  // namespace tavix
