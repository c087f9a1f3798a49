#include "platform/windows/windows_clock.h"

#include <windows.h>

#include <chrono>
#include <thread>

namespace tavix {

void WindowsClock::Pause(std::uint16_t milliseconds) {
  if (milliseconds == 0) {
    return;
  }
  // A deadline, not a count: Sleep's 15.6 ms ticks must not add up over a melody's notes.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  std::this_thread::sleep_until(deadline);
}

CalendarDate WindowsClock::Today() {
  SYSTEMTIME local{};
  GetLocalTime(&local);
  return CalendarDate{
      .year = local.wYear, .month = local.wMonth, .day = local.wDay, .dayOfWeek = local.wDayOfWeek};
}

}  // namespace tavix
