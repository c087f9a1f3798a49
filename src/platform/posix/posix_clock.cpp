#include "platform/posix/posix_clock.h"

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

}  // namespace

void PosixClock::Pause(std::uint16_t milliseconds) {
  if (milliseconds == 0) {
    return;
  }
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // An absolute deadline: a signal that interrupts the sleep does not lengthen the pause.
  const timespec deadline = Later(now, milliseconds);
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
  }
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
