/*
 * Holds console reactions built from the platform's tone, clock and console. RejectAndStop prints
 * its message, plays Alarm to the end and only then throws, so the tone is already silent when the
 * run unwinds.
 */
#include "routines/console_routines.h"

#include <array>
#include <string>
#include <string_view>

#include "platform/exit_codes.h"
#include "platform/run_ended.h"

namespace tavix {

namespace {

constexpr std::array<std::string_view, 7> kDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};

struct AlarmStep {
  std::uint16_t frequency;
  std::uint16_t milliseconds;
};
// A repeated tone only keeps the pitch, so the first three steps sound as one.
constexpr std::array<AlarmStep, 4> kAlarmSteps = {
    {{1200, 200}, {1200, 200}, {1200, 200}, {600, 200}}};

}  // namespace

void Alarm(Tone& tone, Clock& clock) {
  // Pause sets each step's length, since StartTone returns while the tone goes on sounding.
  for (const AlarmStep& step : kAlarmSteps) {
    tone.StartTone(step.frequency);
    clock.Pause(step.milliseconds);
  }
  tone.StopTone();
}

void RejectAndStop(Platform& platform) {
  // Comes before the message so that the text does not take on the colours of the rejected prompt.
  platform.console.RestoreNormalColours();
  platform.console.ConsoleWriteLine("Try Again!");
  Alarm(platform.tone, platform.clock);
  throw RunEnded{exit_code::kRejected, {}};
}

void ShowToday(Console& console, Clock& clock) {
  const CalendarDate today = clock.Today();
  std::string line = "Today is: ";
  // `dayOfWeek` counts from 0 for Sunday; at() throws for a value outside 0 to 6.
  line += kDayNames.at(static_cast<std::size_t>(today.dayOfWeek));
  line += ", " + DecimalText(today.month) + "/" + DecimalText(today.day) + "/" +
          DecimalText(today.year);
  console.ConsoleWriteLine(line);
}

}  // namespace tavix
