/*
 * Drives a Console over a scripted keyboard and a recording display, and checks what the line
 * editor returns, echoes and leaves unread, how a break ends the run, and that text written in one
 * call fills the screen as single bytes do. Keys must be queued before the console reads, because
 * a keyboard that runs out of keys ends the input. The break tests catch RunEnded and check its
 * exit code, then look at what was shown. The last test uses a plain ScreenBuffer as its model.
 */
#include "platform/console/console.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/fakes/fake_keyboard.h"
#include "platform/fakes/recording_display.h"
#include "platform/run_ended.h"

namespace tavix {
namespace {

// ReadConsoleLine: the DOS line editor.

struct LineEditor {
  // The keyboard and display come before the console because members are built in this order and
  // the console is given both.
  FakeKeyboard keyboard;
  RecordingDisplay display;
  Console console{display, keyboard};

  // Enters earlier lines, then reads one more; only the last line's echo stays recorded.
  std::string ReadAfter(const std::vector<std::string>& earlierLines, const std::string& typed) {
    // Each earlier line goes through the editor itself, which makes it the previous line that
    // Ctrl-D and Ctrl-F take characters from.
    for (const std::string& line : earlierLines) {
      keyboard.Type(line + "\r");
      console.ReadConsoleLine();
    }
    display.text.clear();
    keyboard.Type(typed);
    return console.ReadConsoleLine();
  }
};

TEST(ConsoleReadLine, KeysEditTheLineAndItsEcho) {
  // A line holds at most 126 characters. In the full-line case 127 are typed: the last is dropped,
  // Backspace leaves 125, and 'y' brings the line back to 126.
  const std::string x126(126, 'x');
  struct Case {
    const char* name;
    std::vector<std::string> earlierLines;
    std::string typed;
    std::string line;
    std::string echo;
  };
  // Control keys in octal: \001 Ctrl-A, \002 Ctrl-B, \004 Ctrl-D, \006 Ctrl-F, \007 Ctrl-G,
  // \023 Ctrl-S, \032 Ctrl-Z, \033 Esc.
  const Case cases[] = {
      {"Enter alone", {}, "\r", "", "\r\n"},
      {"Backspace", {}, "abd\bc\r", "abc", "abd\b \bc\r\n"},
      {"Ctrl-S as Backspace", {}, "abd\023c\r", "abc", "abd\b \bc\r\n"},
      {"Backspace on an empty line", {}, "\b\023a\r", "a", "a\r\n"},
      {"Esc", {}, "abc\033xy\r", "xy", "abc\b \b\b \b\b \bxy\r\n"},
      {"Ctrl-A as Esc", {}, "ab\001x\r", "x", "ab\b \b\b \bx\r\n"},
      {"Ctrl-D takes the earlier line's character", {"hello"}, "HE\004\r", "HEl", "HEl\r\n"},
      {"Ctrl-F takes the rest of the earlier line", {"hello"}, "J\006\r", "Jello", "Jello\r\n"},
      {"Ctrl-F stops at the earlier line's end", {"abcdef", "xy"}, "\006\004\r", "xy", "xy\r\n"},
      {"Ctrl-D never reaches past the previous line into an older one",
       {"ABCDEFGH", "1"},
       "xy\004\r",
       "xy",
       "xy\r\n"},
      {"Ctrl-F takes only the previous line, not an older longer one",
       {"ABCDEFGH", "1"},
       "\006\r",
       "1",
       "1\r\n"},
      {"Ctrl-D takes back an erased character", {}, "abc\b\b\004\r", "ab", "abc\b \b\b \bb\r\n"},
      {"Ctrl-F takes back what Esc erased",
       {},
       "abc\033\006\r",
       "abc",
       "abc\b \b\b \b\b \babc\r\n"},
      {"Ctrl-D and Ctrl-F with nothing to take", {}, "\004\006a\r", "a", "a\r\n"},
      {"other control codes are ignored", {}, "a\032\t\007\002b\r", "ab", "ab\r\n"},
      {"bytes 127 to 255 are characters", {}, "\177\202\377\r", "\177\202\377", "\177\202\377\r\n"},
      {"the 127th character is ignored", {}, std::string(130, 'x') + "\r", x126, x126 + "\r\n"},
      {"a full line still edits",
       {},
       std::string(127, 'x') + "\by\r",
       x126.substr(1) + "y",
       x126 + "\b \by\r\n"},
  };
  for (const Case& c : cases) {
    // A new editor for each case keeps one case's line from becoming the previous line of the
    // next.
    LineEditor editor;
    EXPECT_EQ(editor.ReadAfter(c.earlierLines, c.typed), c.line) << c.name;
    EXPECT_EQ(editor.display.text, c.echo) << c.name;
    // Ignored keys must be consumed too: of 130 typed characters, the four that do not fit are
    // gone from the queue as well.
    EXPECT_EQ(editor.keyboard.KeysLeft(), 0u) << c.name;
  }
}

TEST(ConsoleReadLine, EchoTakesTheTextColours) {
  LineEditor editor;
  editor.console.SetForeground(14);
  EXPECT_EQ(editor.ReadAfter({}, "ab\r"), "ab");
  // Four attributes for four echoed bytes: 'a', 'b', carriage return and line feed. Colour 14 is
  // 0x0E.
  EXPECT_EQ(editor.display.attributes, (std::vector<std::uint8_t>(4, 0x0E)));
  EXPECT_EQ(editor.display.shown.At(1, 1), (Cell{'a', 0x0E}));
  EXPECT_EQ(editor.display.shown.CursorRow(), 2);
}

TEST(ConsoleReadLine, ExtendedKeysAndAPendingCodeNeverReachTheLine) {
  LineEditor editor;
  FakeKeyboard& keyboard = editor.keyboard;
  Console& console = editor.console;
  keyboard.Press(Key{0, 59});  // F1: AwaitKey leaves 59 (';') pending
  ASSERT_EQ(console.AwaitKey(), 0);
  keyboard.Type("a");
  // A second code that leaked would read as a letter: the line would hold 'K' here, or begin with
  // the pending ';'.
  keyboard.Press(Key{0, 75});  // cursor left, second code 'K'
  keyboard.Type("b\r");
  EXPECT_EQ(console.ReadConsoleLine(), "ab");
  keyboard.Type("z");
  EXPECT_EQ(console.AwaitKey(), 'z') << "no second code is left pending";
}

TEST(ConsoleReadLine, BreakWhileTypingEndsWith255AndDropsTheRest) {
  LineEditor editor;
  FakeKeyboard& keyboard = editor.keyboard;
  keyboard.Type("ab");
  keyboard.PressBreak();
  // These keys lie behind the break, so they leave the queue only if the console discards them.
  keyboard.Type("cd\r");
  try {
    editor.console.ReadConsoleLine();
    // FAIL leaves the test at once, so the checks after the catch run only when RunEnded was
    // thrown.
    FAIL() << "the run should have ended";
  } catch (const RunEnded& ended) {
    EXPECT_EQ(ended.exitCode, 255);
  }
  EXPECT_EQ(editor.display.text, "ab^C\r\n");
  EXPECT_EQ(keyboard.KeysLeft(), 0u);
}

// A keyboard on which Ctrl-Break can be pressed while the program is not waiting for a key.
struct BreakBetweenKeys : FakeKeyboard {
  bool pressed = false;
  // The exchange clears the flag as it reads it, so one press is reported once.
  bool TakeBreak() override { return std::exchange(pressed, false) || FakeKeyboard::TakeBreak(); }
};

TEST(ConsolePendingKey, ABreakBeforeTheSecondCodeIsReadEndsTheRun) {
  BreakBetweenKeys keyboard;
  RecordingDisplay display;
  Console console{display, keyboard};
  keyboard.Press(Key{0, 59});
  ASSERT_EQ(console.AwaitKey(), 0);
  // Raised after the first AwaitKey returned, while 59 is still pending. A break queued with
  // PressBreak would not do, as it takes effect only when a next key is fetched.
  keyboard.pressed = true;
  try {
    console.AwaitKey();
    FAIL() << "the run should have ended";
  } catch (const RunEnded& ended) {
    EXPECT_EQ(ended.exitCode, 255);
  }
  EXPECT_EQ(display.text, "^C\r\n");
}

// Console text is stored in runs where it can be: the screen must end as it does when every byte
// is written one at a time, whatever the text and wherever the cursor (the last column, the
// last row).
TEST(ConsoleText, TextInRunsLeavesTheScreenAsByteByByte) {
  // The fixed seed gives the same texts on each run, so a failing trial number can be reproduced.
  std::mt19937 random(20261225);
  // The explicit length of 10 keeps the zero byte and the control codes after it; without it the
  // view would end at the zero.
  static constexpr std::string_view kBytes("ab \xdb\x01\0\r\n\b\a", 10);
  for (int trial = 0; trial < 200; ++trial) {
    FakeKeyboard keyboard;
    RecordingDisplay display;
    Console console(display, keyboard);
    ScreenBuffer expected;
    // Columns run from 70 to 80 and rows from 20 to 25, close enough to the corner for short texts
    // to wrap and scroll.
    const auto column = static_cast<std::uint8_t>(70 + random() % 11);
    const auto row = static_cast<std::uint8_t>(20 + random() % 6);
    console.MoveCursor(column, row);
    expected.MoveCursor(column, row);
    // The length is 0 to 199, so an empty text is possible too.
    std::string text(random() % 200, ' ');
    for (char& c : text) {
      c = kBytes[random() % kBytes.size()];
    }
    console.ConsoleWrite(text);
    for (const char c : text) {
      expected.Write(static_cast<std::uint8_t>(c));
    }
    ASSERT_EQ(console.Screen(), expected) << "trial " << trial;
  }
}

}  // namespace
}  // namespace tavix
