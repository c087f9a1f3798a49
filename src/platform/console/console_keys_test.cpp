/*
 * Drives a console with a fake keyboard and a recording display, and checks what reaches each of
 * them. The cases cover the two-part codes of extended keys, the two ways a wait can end the run,
 * scrolling, the bell, and the moments at which output is flushed.
 */
#include <gtest/gtest.h>

#include "platform/console/console.h"
#include "platform/fakes/fake_clock.h"
#include "platform/fakes/fake_keyboard.h"
#include "platform/fakes/recording_display.h"
#include "platform/fakes/recording_tone.h"
#include "platform/run_ended.h"
#include "platform/tone/flushing_tone.h"

namespace tavix {
namespace {

struct ConsoleFixture : testing::Test {
  FakeKeyboard keyboard;
  RecordingDisplay display;
  // Declared last, because it is constructed from the display and the keyboard above.
  Console console{display, keyboard};
};

using ConsoleAwaitKey = ConsoleFixture;

TEST_F(ConsoleAwaitKey, AnExtendedKeyGivesZeroThenItsScanCodeWithoutWaiting) {
  keyboard.Press(Key{0, 59});
  keyboard.Type("a");
  EXPECT_EQ(console.AwaitKey(), 0);
  // One key is left both before and after the second call: 59 comes from the held code, and "a"
  // stays in the queue.
  EXPECT_EQ(keyboard.KeysLeft(), 1u);
  EXPECT_EQ(console.AwaitKey(), 59);
  EXPECT_EQ(keyboard.KeysLeft(), 1u);
  EXPECT_EQ(console.AwaitKey(), 'a');
  EXPECT_TRUE(display.text.empty());  // no echo
}

TEST_F(ConsoleAwaitKey, BreakWhileWaitingShowsCaretCAndEndsWith255) {
  keyboard.PressBreak();
  // Two keys that are waiting when the break is acted on, to show that they are thrown away.
  keyboard.Type("12");
  try {
    console.AwaitKey();
    FAIL() << "the run should have ended";
  } catch (const RunEnded& ended) {
    EXPECT_EQ(ended.exitCode, 255);
    EXPECT_TRUE(ended.report.empty());
  }
  EXPECT_EQ(display.text, "^C\r\n");
  EXPECT_EQ(keyboard.KeysLeft(), 0u);  // waiting keys are discarded
}

TEST_F(ConsoleAwaitKey, TheEndOfInputEndsWith255AndNoCaretC) {
  // No key was queued, so the wait finds the input at its end.
  try {
    console.AwaitKey();
    FAIL() << "the run should have ended";
  } catch (const RunEnded& ended) {
    EXPECT_EQ(ended.exitCode, 255);
  }
  EXPECT_EQ(display.text, "");
}

TEST_F(ConsoleFixture, WriteLineScrollsOnTheLastRowAndReachesTheDisplay) {
  console.ClearScreen();
  console.MoveCursor(1, 25);
  console.SetForeground(10);
  console.ConsoleWriteLine("Hello");
  EXPECT_EQ(display.scrolls, 1);
  // The line end on row 25 moves "Hello" up to row 24 and leaves a blank row in the current
  // colour, 10 or 0x0A.
  EXPECT_EQ(display.shown.At(1, 24), (Cell{'H', 0x0A}));
  EXPECT_EQ(display.shown.At(1, 25), (Cell{' ', 0x0A}));
  EXPECT_EQ(display.Lines().front(), "Hello");
}

TEST_F(ConsoleFixture, BellByteRingsAndLeavesTheCursor) {
  console.ClearScreen();
  console.ConsoleWrite("a\a");
  EXPECT_EQ(display.bells, 1);
  // The "a" moves the cursor from column 1 to 2, and the bell adds nothing.
  EXPECT_EQ(display.shown.CursorColumn(), 2);
}

TEST_F(ConsoleFixture, OutputIsFlushedBeforeEveryWaitForAKeyAndBeforeATone) {
  console.ConsoleWriteLine("What is the status of CD A ?");
  console.ConsoleWriteLine("1 = ONLINE");
  EXPECT_EQ(display.flushes, 0);
  keyboard.Press(Key{0, 59});
  console.AwaitKey();
  EXPECT_EQ(display.flushes, 1);
  console.AwaitKey();  // the held second code needs no wait
  EXPECT_EQ(display.flushes, 1);

  FakeClock clock;
  RecordingTone speaker(clock);
  // Wraps the speaker, so that starting a tone flushes the display as well, which makes the second
  // flush.
  FlushingTone tone(speaker, display);
  tone.StartTone(1200);
  EXPECT_EQ(display.flushes, 2);
  EXPECT_TRUE(speaker.Sounding());
  tone.StopTone();
  EXPECT_FALSE(speaker.Sounding());
}

}  // namespace
}  // namespace tavix
