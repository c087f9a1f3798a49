#pragma once

#include "platform/clock.h"

namespace tavix {

// Pauses against the steady clock, so setting the time does not stretch or cut them; the date
// from the local time.
class WindowsClock : public Clock {
 public:
  void Pause(std::uint16_t milliseconds) override;
  CalendarDate Today() override;
};

}  // namespace tavix
