#include "tools/title_picture/ansi_screen.h"

#include <gtest/gtest.h>

#include <string>

namespace tavix {
namespace {

TEST(AnsiScreen, DrawsEveryCellInItsColoursAsAGlyph) {
  ScreenBuffer screen;
  screen.At(1, 1) = {0x1B, 0x9E};
  screen.At(2, 1) = {196, 0x03};
  const std::string out = AnsiScreen(screen);
  // Blinking yellow on blue, ESC as its arrow; then cyan on black.
  EXPECT_EQ(out.substr(0, 28), "\x1b[0;93;44;5m\u2190\x1b[0;36;40m\u2500");
  EXPECT_EQ(out.find('\x1b', 1), out.find("\x1b[0;36;40m"));
  std::size_t lines = 0;
  for (const char c : out) {
    lines += c == '\n' ? 1 : 0;
  }
  EXPECT_EQ(lines, 25u);
}

}  // namespace
}  // namespace tavix
