/*
 * Runs a Console with typed keys against the display and records each write separately, which
 * shows when output was flushed as well as what it held.
 */
#include "platform/screen/teletype_display.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console/console.h"
#include "platform/fakes/fake_keyboard.h"

namespace tavix {
namespace {

class TeletypeDisplayTest : public ::testing::Test {
 protected:
  // Members are built in this order, and the console needs the display and keyboard before it.
  std::vector<std::string> writes;
  TeletypeDisplay display{[this](std::string_view bytes) { writes.emplace_back(bytes); }};
  FakeKeyboard keyboard;
  Console console{display, keyboard};
};

// Each key's echo goes out before the next key is awaited, as the line editor writes it.
TEST_F(TeletypeDisplayTest, EchoesEveryKeyOfTheLineEditorAtOnce) {
  // ESC and 0x01 each wipe two characters here; 0x06 brings back the previous line, z.
  keyboard.Type("ab\bc\x1bxy\x01z\r\x06\r");
  EXPECT_EQ(console.ReadConsoleLine(), "z");
  EXPECT_EQ(console.ReadConsoleLine(), "z");
  display.Flush();
  const std::vector<std::string> expected = {
      "a", "b", "\b \b", "c", "\b \b\b \b", "x", "y", "\b \b\b \b", "z", "\r\n", "z", "\r\n"};
  EXPECT_EQ(writes, expected);
}

TEST_F(TeletypeDisplayTest, SendsGlyphsTheLineControlsAndTheBellButNoEscapeByte) {
  console.ConsoleWriteLine("\x1b[2J\x07 \xc4\xb3");
  console.ConsoleWrite("one\ntwo\rT\b");
  display.Bell();
  display.Finish();
  std::string all;
  for (const std::string& write : writes) {
    all += write;
  }
  // The bell inside the first text comes out after its glyphs, before the CR LF.
  EXPECT_EQ(all, "\u2190[2J \u2500\u2502\x07\r\none\ntwo\rT\b\x07");
}

}  // namespace
}  // namespace tavix
