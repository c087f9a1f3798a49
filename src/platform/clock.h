#pragma once

#include <cstdint>

namespace tavix {

struct CalendarDate {
  int year = 0;       // in full, never cut to two digits
  int month = 1;      // 1-12
  int day = 1;        // 1-31
  int dayOfWeek = 0;  // 0 = Sunday ... 6 = Saturday
};

class Clock {
 public:
  virtual ~Clock() = default;

  // Returns after that many milliseconds (0 returns at once); a tone keeps sounding meanwhile.
  virtual void Pause(std::uint16_t milliseconds) = 0;
  virtual CalendarDate Today() = 0;
};

}  // namespace tavix
