#pragma once

#include <cstdint>
#include <functional>

#include "platform/clock.h"

namespace tavix {

// The system's clocks: pauses on the monotonic clock, so setting the time does not stretch or
// cut them; the date from local time.
class PosixClock : public Clock {
 public:
  // Runs before a pause and whenever a window change or a continue wakes it, so the screen is
  // shown again while an alarm sounds; it must not end the run.
  using WhileWaiting = std::function<void()>;

  explicit PosixClock(WhileWaiting whileWaiting = [] {}) : whileWaiting_(std::move(whileWaiting)) {}

  void Pause(std::uint16_t milliseconds) override;
  CalendarDate Today() override;

 private:
  WhileWaiting whileWaiting_;
};

}  // namespace tavix
