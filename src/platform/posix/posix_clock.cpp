#include "platform/posix/posix_clock.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <time.h>

#include <cerrno>

namespace tavix {

namespace {

constexpr long kNanosecondsPerSecond = 1'000'000'000;
constexpr long kNanosecondsPerMillisecond = 1'000'000;

timespec Later(timespec time, std::uint16_t milliseconds) {
  time.tv_sec += milliseconds / 1000;
  time.tv_nsec += (milliseconds % 1000) * kNanosecondsPerMillisecond;
  if (time.tv_nsec >= kNanosecondsPerSecond) {
    time.tv_sec += 1;
    time.tv_nsec -= kNanosecondsPerSecond;
  }
  return time;
}

// What is left from `now` to `deadline`, or nothing once it has passed.
bool Remaining(const timespec& now, const timespec& deadline, timespec& left) {
  left.tv_sec = deadline.tv_sec - now.tv_sec;
  left.tv_nsec = deadline.tv_nsec - now.tv_nsec;
  if (left.tv_nsec < 0) {
    left.tv_sec -= 1;
    left.tv_nsec += kNanosecondsPerSecond;
  }
  return left.tv_sec > 0 || (left.tv_sec == 0 && left.tv_nsec > 0);
}

// The signals that ask for the screen again.
sigset_t RedrawSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGWINCH);
  sigaddset(&signals, SIGCONT);
  return signals;
}

}  // namespace

void PosixClock::Pause(std::uint16_t milliseconds) {
  if (milliseconds == 0) {
    return;
  }
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // A deadline: a signal that interrupts the sleep does not lengthen the pause.
  const timespec deadline = Later(now, milliseconds);
  // Blocked from the look at the flags until ppoll sleeps, so a window change in between still
  // wakes the sleep instead of waiting for its end.
  const sigset_t redraw = RedrawSignals();
  sigset_t previous;
  pthread_sigmask(SIG_BLOCK, &redraw, &previous);
  timespec left{};
  do {
    whileWaiting_();
    clock_gettime(CLOCK_MONOTONIC, &now);
  } while (Remaining(now, deadline, left) && ppoll(nullptr, 0, &left, &previous) != 0);
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

CalendarDate PosixClock::Today() {
  const time_t now = time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  return CalendarDate{.year = local.tm_year + 1900,
                      .month = local.tm_mon + 1,
                      .day = local.tm_mday,
                      .dayOfWeek = local.tm_wday};
}

}  // namespace tavix
