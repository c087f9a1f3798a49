/*
 * Checks the text a transcript makes of console output. Some tests feed bytes straight to a
 * display, others go through a Console with a fake keyboard, so that echo and editing pass through
 * as well. The captured writes are compared either joined, for the text, or one by one, for the
 * moment they were made. Complete lines need a Flush to appear, and an open line needs Finish.
 */
#include "platform/screen/transcript_display.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/console/console.h"
#include "platform/fakes/fake_keyboard.h"

namespace tavix {
namespace {

class TranscriptDisplayTest : public ::testing::Test {
 protected:
  // Joins the writes, so a check on the text does not depend on how it was split up.
  std::string Written() const {
    std::string all;
    for (const std::string& write : writes) {
      all += write;
    }
    return all;
  }

  // The order matters: members are built from top to bottom, and the console is given the display
  // and the keyboard.
  std::vector<std::string> writes;
  TranscriptDisplay display{[this](std::string_view bytes) { writes.emplace_back(bytes); }};
  FakeKeyboard keyboard;
  Console console{display, keyboard};
};

TEST_F(TranscriptDisplayTest, FollowsTheTextStreamLikeThePcCursor) {
  struct Case {
    const char* name;
    std::string written;
    std::string expected;
  };
  // In the LF case the column is still 3 after "abc", so "def" goes to columns 3 to 5 and the new
  // line is filled with blanks before it. The byte 0 case gives its length, 7, because a plain
  // literal would end at the first zero.
  const Case cases[] = {
      {"BS space BS editing keeps the final text", "Name: Jox\b \bhn\r\n", "Name: John\n"},
      {"CR overwrites from column 0", "Hello world\rJ\r\n", "Jello world\n"},
      {"BS stops at column 0", "\b\b\bAB\r\n", "AB\n"},
      {"LF keeps the column", "abc\ndef\r\n", "abc\n   def\n"},
      {"trailing blanks are dropped", "ok   \r\n", "ok\n"},
      {"blank lines stay", "\r\n\r\n", "\n\n"},
      {"control bytes and CP437 as glyphs", "\x1b\x01\xc4\xb3\x7f\r\n",
       "\u2190\u263a\u2500\u2502\u2302\n"},
      {"bell adds nothing", "ding\x07!\r\n", "ding!\n"},
      {"byte 0 is a blank", std::string("a\0b\0\0\r\n", 7), "a b\n"},
  };
  for (const Case& c : cases) {
    writes.clear();
    // A new display for each case, so that no column or open line carries over from the one
    // before.
    TranscriptDisplay transcript{[this](std::string_view bytes) { writes.emplace_back(bytes); }};
    transcript.Wrote(c.written, 0x07);
    // Show must add nothing: the text comes from Wrote alone.
    transcript.Show(ScreenBuffer{});
    transcript.Flush();
    EXPECT_EQ(Written(), c.expected) << c.name;
  }
}

TEST_F(TranscriptDisplayTest, TheWizardsEditingThroughTheConsoleShowsOnlyTheFinalLine) {
  // Two BS cut CDROMX back to CDRO, and M1 then makes it CDROM1.
  keyboard.Type("CDROMX\b\bM1\r");
  console.ConsoleWrite("Drive label: ");
  EXPECT_EQ(console.ReadConsoleLine(), "CDROM1");
  display.Finish();
  EXPECT_EQ(Written(), "Drive label: CDROM1\n");
}

TEST_F(TranscriptDisplayTest, ALineLongerThanTheScreenStaysOneLine) {
  // With the block character this is 101 cells, more than the 80 columns of the screen; the
  // transcript line just grows until an LF ends it.
  const std::string longLine(100, 'x');
  console.ConsoleWriteLine(longLine + "\xdb");
  display.Flush();
  EXPECT_EQ(Written(), longLine + "\u2588\n");
}

TEST_F(TranscriptDisplayTest, WritesCompleteLinesAtFlushAndTheOpenLineAtFinish) {
  console.ConsoleWrite("first\r\nsecond");
  // Even the complete first line waits for Flush.
  EXPECT_TRUE(writes.empty());
  display.Flush();
  EXPECT_EQ(writes, std::vector<std::string>{"first\n"});
  console.ConsoleWrite(" half");
  display.Flush();
  EXPECT_EQ(writes.size(), 1u) << "nothing complete, nothing written";
  display.Finish();
  EXPECT_EQ(Written(), "first\nsecond half\n");
  display.Finish();
  EXPECT_EQ(Written(), "first\nsecond half\n") << "the line is written once";
}

TEST_F(TranscriptDisplayTest, FinishWithNothingOpenWritesNothing) {
  console.ConsoleWriteLine("done");
  // The open line is empty here, so Finish sends the waiting "done" without adding a second line
  // end.
  display.Finish();
  EXPECT_EQ(Written(), "done\n");
}

TEST_F(TranscriptDisplayTest, ScreenMemoryClearsAndColoursLeaveNoTrace) {
  console.SetForeground(14);
  console.ConsoleWrite("Menu");
  console.ClearScreen();
  console.ScreenMemory()[0] = Cell{'Z', 0x1F};
  console.MoveCursor(10, 10);
  console.RestoreNormalColours();
  console.ConsoleWriteLine("!");
  display.Flush();
  // The column is still 4 after "Menu", as neither the clear nor the cursor move touches the
  // transcript's own column, so "!" follows directly.
  EXPECT_EQ(Written(), "Menu!\n");
  EXPECT_EQ(Written().find('\x1b'), std::string::npos);
}

// Plain text goes into the line in one piece: the transcript must be what the same bytes give
// one at a time.
TEST(TranscriptDisplayRuns, TextAtOnceIsTextByteByByte) {
  // A fixed seed gives the same strings on every run, so a failing trial can be repeated.
  std::mt19937 random(20261225);
  // The length is given because the set contains a zero byte; it must change along with the set.
  static constexpr std::string_view kBytes("ab \xdb\0\r\n\b\a", 9);
  for (int trial = 0; trial < 200; ++trial) {
    std::string text(random() % 300, ' ');
    for (char& c : text) {
      c = kBytes[random() % kBytes.size()];
    }
    std::string atOnce;
    std::string byteByByte;
    TranscriptDisplay whole([&](std::string_view bytes) { atOnce += bytes; });
    TranscriptDisplay single([&](std::string_view bytes) { byteByByte += bytes; });
    whole.Wrote(text, 0x07);
    for (const char c : text) {
      single.Wrote(std::string_view(&c, 1), 0x07);
    }
    // Finish brings out the line still open, so that the end of the text is compared too.
    whole.Finish();
    single.Finish();
    ASSERT_EQ(atOnce, byteByByte) << "trial " << trial;
  }
}

}  // namespace
}  // namespace tavix
