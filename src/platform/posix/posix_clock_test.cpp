/*
 * Checks PosixClock against independent sources: pauses are timed with steady_clock, some while a
 * second thread sends signals to the pausing one, and the date is compared with one computed from
 * UTC plus a fixed offset. Signal handlers and TZ belong to the whole process, so the tests that
 * change them put the old ones back.
 */
#include "platform/posix/posix_clock.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <time.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tavix {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

milliseconds TimePaused(PosixClock& clock, std::uint16_t pause) {
  const auto start = steady_clock::now();
  clock.Pause(pause);
  return std::chrono::duration_cast<milliseconds>(steady_clock::now() - start);
}

TEST(PosixClockTest, PauseOfZeroReturnsAtOnce) {
  PosixClock clock;
  EXPECT_LT(TimePaused(clock, 0), milliseconds(5));
}

TEST(PosixClockTest, PauseLastsAtLeastItsLength) {
  PosixClock clock;
  const milliseconds paused = TimePaused(clock, 30);
  EXPECT_GE(paused, milliseconds(30));
  EXPECT_LT(paused, milliseconds(1000));
}

// Empty, yet it has to be installed: by default SIGUSR1 ends the process, and SIGWINCH is
// discarded without interrupting a wait.
void IgnoreSignal(int) {}

// A signal whose handler does not restart system calls must not cut the pause short.
TEST(PosixClockTest, PauseOutlastsSignals) {
  // Zeroed flags leave out SA_RESTART, so a signal makes a blocked call fail with EINTR.
  struct sigaction wake {};
  wake.sa_handler = IgnoreSignal;
  struct sigaction previous {};
  ASSERT_EQ(sigaction(SIGUSR1, &wake, &previous), 0);
  // Taken here because inside the lambda pthread_self() would name the interrupting thread.
  const pthread_t pausing = pthread_self();
  std::thread interrupter([pausing] {
    for (int i = 0; i < 4; ++i) {
      std::this_thread::sleep_for(milliseconds(15));
      pthread_kill(pausing, SIGUSR1);
    }
  });
  PosixClock clock;
  const milliseconds paused = TimePaused(clock, 100);
  // Joined before the old handler returns: a late SIGUSR1 would otherwise meet the default action.
  interrupter.join();
  sigaction(SIGUSR1, &previous, nullptr);
  EXPECT_GE(paused, milliseconds(100));
}

// A window change wakes the pause for its hook at once (the alarm's screen is drawn again while
// it sounds), and the pause still lasts its length.
TEST(PosixClockTest, AWindowChangeRunsTheHookAtOnceAndThePauseGoesOn) {
  struct sigaction wake {};
  wake.sa_handler = IgnoreSignal;
  struct sigaction previous {};
  ASSERT_EQ(sigaction(SIGWINCH, &wake, &previous), 0);
  std::vector<steady_clock::time_point> hooks;
  PosixClock clock([&hooks] { hooks.push_back(steady_clock::now()); });
  const pthread_t pausing = pthread_self();
  std::thread resizer([pausing] {
    std::this_thread::sleep_for(milliseconds(50));
    pthread_kill(pausing, SIGWINCH);
  });
  const auto start = steady_clock::now();
  const milliseconds paused = TimePaused(clock, 400);
  resizer.join();
  sigaction(SIGWINCH, &previous, nullptr);
  EXPECT_GE(paused, milliseconds(400));
  ASSERT_GE(hooks.size(), 2u) << "once before the pause, once for the window change";
  // hooks[0] precedes the wait. The signal comes about 50 ms in, so 300 ms leaves room for a slow
  // machine but still fails a hook held back until the 400 ms are over.
  EXPECT_LT(hooks[1] - start, milliseconds(300)) << "the window change waited for the pause";
}

// Sets the local time zone for one test and puts the old one back.
class TimeZone {
 public:
  explicit TimeZone(const char* zone) {
    if (const char* old = getenv("TZ")) {
      // Copied, since setenv may invalidate the string getenv returned.
      old_ = old;
    }
    setenv("TZ", zone, 1);
    tzset();
  }
  ~TimeZone() {
    if (old_) {
      setenv("TZ", old_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  // Empty when TZ was unset, which the destructor restores by unsetting it, not by setting an
  // empty value.
  std::optional<std::string> old_;
};

CalendarDate DateAtOffset(std::chrono::hours offset) {
  using namespace std::chrono;
  // Shifting before flooring yields the local day: at 11:00 UTC, +14 hours gives 01:00 tomorrow
  // and -12 hours gives 23:00 yesterday.
  const auto day = floor<days>(system_clock::now() + offset);
  const year_month_day date(day);
  return CalendarDate{.year = static_cast<int>(date.year()),
                      .month = static_cast<int>(static_cast<unsigned>(date.month())),
                      .day = static_cast<int>(static_cast<unsigned>(date.day())),
                      .dayOfWeek = static_cast<int>(weekday(day).c_encoding())};
}

std::string Text(const CalendarDate& date) {
  return std::to_string(date.year) + "-" + std::to_string(date.month) + "-" +
         std::to_string(date.day) + " weekday " + std::to_string(date.dayOfWeek);
}

// Two zones 26 hours apart never share a date, so a date taken in UTC fails one of them.
TEST(PosixClockTest, TodayIsTheLocalDateWithItsDayOfWeek) {
  // POSIX zone strings count hours west of UTC as positive, so their sign is opposite to
  // hoursAheadOfUtc.
  const struct {
    const char* zone;
    int hoursAheadOfUtc;
  } kZones[] = {{"<+14>-14", 14}, {"<-12>12", -12}, {"UTC0", 0}};
  for (const auto& zone : kZones) {
    TimeZone local(zone.zone);
    const std::chrono::hours offset(zone.hoursAheadOfUtc);
    // Taken on both sides of the call, because midnight may pass in between; either date is then
    // accepted.
    const CalendarDate before = DateAtOffset(offset);
    const CalendarDate today = PosixClock().Today();
    const CalendarDate after = DateAtOffset(offset);
    EXPECT_TRUE(Text(today) == Text(before) || Text(today) == Text(after))
        << zone.zone << ": " << Text(today) << ", expected " << Text(before);
  }
}

}  // namespace
}  // namespace tavix
