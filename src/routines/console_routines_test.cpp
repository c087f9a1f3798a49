/*
 * Tests the console routines, the tone's lower limit and the failure report on fakes, so no real
 * time passes and no sound is made. RecordingTone stamps its changes with the FakeClock's time,
 * which Pause moves forward, so the alarm's timing can be compared exactly.
 */
#include "routines/console_routines.h"

#include <gtest/gtest.h>

#include "platform/fakes/fake_platform.h"
#include "platform/run_ended.h"
#include "routines/check_io.h"

namespace tavix {
namespace {

using Change = RecordingTone::Change;

TEST(Alarm, HighToneForSixHundredMillisecondsThenLowToneThenSilence) {
  FakeClock clock;
  RecordingTone tone(clock);
  Alarm(tone, clock);
  // Each pair is the time in milliseconds and the frequency set then; frequency 0 is the silence
  // after StopTone.
  const std::vector<Change> expected = {{0, 1200}, {200, 1200}, {400, 1200}, {600, 600}, {800, 0}};
  EXPECT_EQ(tone.changes, expected);
  EXPECT_EQ(clock.nowMilliseconds, 800u);
  EXPECT_FALSE(tone.Sounding());
}

// Pins the limit from both sides: 18 leaves no change at all, 19 is recorded.
TEST(Tone, FrequenciesBelowNineteenHertzDoNothing) {
  FakeClock clock;
  RecordingTone tone(clock);
  tone.StartTone(18);
  EXPECT_TRUE(tone.changes.empty());
  tone.StartTone(19);
  EXPECT_EQ(tone.changes, (std::vector<Change>{{0, 19}}));
}

TEST(RejectAndStop, NormalColoursTryAgainAlarmAndExitCodeOne) {
  FakePlatform fake;
  fake.console.ClearScreen();
  // A colour other than the normal one, so that the 0x07 checked below proves the colours were
  // restored.
  fake.console.SetForeground(140);
  try {
    RejectAndStop(fake.platform);
    // Reached only if nothing was thrown; without it a routine that returned would skip the checks
    // in the handler unnoticed.
    FAIL() << "RejectAndStop returned";
  } catch (const RunEnded& ended) {
    EXPECT_EQ(ended.exitCode, 1);
    EXPECT_TRUE(ended.report.empty());
  }
  EXPECT_EQ(fake.display.text, "Try Again!\r\n");
  EXPECT_EQ(fake.display.shown.At(1, 1), (Cell{'T', 0x07}));
  // Four alarm steps and the final stop.
  EXPECT_EQ(fake.tone.changes.size(), 5u);
  EXPECT_FALSE(fake.tone.Sounding());
}

TEST(ShowToday, DayNameAndDateWithoutLeadingZeros) {
  struct Case {
    CalendarDate date;
    std::string line;
  };
  // Dates are year, month, day and day of week; the year 10000 shows that the year is not cut to
  // four digits.
  const Case cases[] = {
      {{2025, 1, 1, 3}, "Today is: Wednesday, 1/1/2025"},
      {{2023, 3, 5, 0}, "Today is: Sunday, 3/5/2023"},
      {{1999, 12, 31, 5}, "Today is: Friday, 12/31/1999"},
      {{10000, 7, 4, 6}, "Today is: Saturday, 7/4/10000"},
  };
  for (const Case& c : cases) {
    // A fresh platform for each case, so the display text holds just that case's line.
    FakePlatform fake;
    fake.clock.today = c.date;
    ShowToday(fake.console, fake.clock);
    EXPECT_EQ(fake.display.text, c.line + "\r\n");
  }
}

TEST(CheckIo, ReportsThreeDigitsAndTheHexadecimalPlace) {
  // The error is printed in decimal and the place in hexadecimal, each padded with zeros.
  EXPECT_EQ(FailureReport(IoError{2}, GuardedPlace{0x0221}), "Runtime error 002 at 0000:0221.\r\n");
  EXPECT_EQ(FailureReport(IoError{101}, GuardedPlace{0x05AF}),
            "Runtime error 101 at 0000:05AF.\r\n");
  EXPECT_NO_THROW(CheckIo(IoError::kNone, GuardedPlace{1}));
  try {
    CheckIo(IoError{5}, GuardedPlace{0x0401});
    FAIL() << "CheckIo let a failure through";
  } catch (const RunEnded& ended) {
    EXPECT_EQ(ended.exitCode, 5);
    EXPECT_EQ(ended.report, "Runtime error 005 at 0000:0401.\r\n");
  }
}

}  // namespace
}  // namespace tavix
