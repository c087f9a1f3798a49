#pragma once

#include <cstdint>

#include "platform/clock.h"

namespace tavix {

// The system's clocks: pauses on the monotonic clock, so setting the time does not stretch or
// cut them; the date from local time.
class PosixClock : public Clock {
 public:
  void Pause(std::uint16_t milliseconds) override;
  CalendarDate Today() override;
};

}  // namespace tavix
