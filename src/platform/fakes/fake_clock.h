#pragma once

#include <cstdint>

#include "platform/clock.h"

namespace tavix {

// Time moves only when the code pauses.
class FakeClock : public Clock {
 public:
  void Pause(std::uint16_t milliseconds) override { nowMilliseconds += milliseconds; }
  CalendarDate Today() override { return today; }

  std::uint64_t nowMilliseconds = 0;
  CalendarDate today{2026, 12, 22, 2};
};

}  // namespace tavix
