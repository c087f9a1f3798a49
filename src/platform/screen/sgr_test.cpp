#include "platform/screen/sgr.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tavix {
namespace {

constexpr TerminalCapabilities kEightColours{.brightColours = false};

TEST(Sgr, ResetsThenNamesForegroundAndBackgroundInAnsiOrder) {
  struct Case {
    std::uint8_t attribute;
    const char* expected;
  };
  const Case cases[] = {
      {0x07, "\x1b[0;37;40m"},    // light grey on black
      {0x1E, "\x1b[0;93;44m"},    // yellow on blue
      {0x8C, "\x1b[0;5;91;40m"},  // blinking light red on black
      {0x1F, "\x1b[0;97;44m"},    // white on blue
      {0x21, "\x1b[0;34;42m"},    // blue on green
      {0x3B, "\x1b[0;96;46m"},    // light cyan on cyan
      {0x4A, "\x1b[0;92;41m"},    // light green on red
      {0x56, "\x1b[0;33;45m"},    // brown on magenta
      {0x6D, "\x1b[0;95;43m"},    // light magenta on brown
      {0x70, "\x1b[0;30;47m"},    // black on light grey
      {0x08, "\x1b[0;90;40m"},    // dark grey
      {0x03, "\x1b[0;36;40m"},    // cyan
      {0xF4, "\x1b[0;5;31;47m"},  // blinking red on light grey
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Sgr(c.attribute), c.expected) << "attribute " << int{c.attribute};
  }
}

TEST(Sgr, OnEightColoursABrightForegroundIsBoldInItsBaseColour) {
  EXPECT_EQ(Sgr(0x1E, kEightColours), "\x1b[0;1;33;44m");    // yellow on blue
  EXPECT_EQ(Sgr(0x8C, kEightColours), "\x1b[0;1;5;31;40m");  // blinking light red
  EXPECT_EQ(Sgr(0x08, kEightColours), "\x1b[0;1;30;40m");    // dark grey
  EXPECT_EQ(Sgr(0x07, kEightColours), "\x1b[0;37;40m");      // a base colour stays as it is
  EXPECT_EQ(Sgr(0x70, kEightColours), "\x1b[0;30;47m");
}

TEST(SgrChange, NamesOnlyWhatChangesAndResetsOnlyToTurnBoldOrBlinkOff) {
  struct Case {
    std::optional<std::uint8_t> from;
    std::uint8_t to;
    bool brightColours;
    const char* expected;
  };
  const Case cases[] = {
      {std::nullopt, 0x1E, true, "\x1b[0;93;44m"},  // not known: everything from a reset
      {0x1E, 0x1E, true, ""},
      {0x07, 0x0E, true, "\x1b[93m"},  // the background stays
      {0x07, 0x17, true, "\x1b[44m"},  // the foreground stays
      {0x07, 0x1E, true, "\x1b[93;44m"},
      {0x07, 0x87, true, "\x1b[5m"},         // blink on alone
      {0x87, 0x07, true, "\x1b[0;37;40m"},   // blink off: a reset, both colours again
      {0x8C, 0x9C, true, "\x1b[44m"},        // blink stays on
      {0x07, 0x0E, false, "\x1b[1;33m"},     // bright on 8 colours: bold comes on
      {0x0E, 0x0C, false, "\x1b[31m"},       // bold stays
      {0x0E, 0x06, false, "\x1b[0;33;40m"},  // bold off: a reset
      {0x0E, 0x06, true, "\x1b[33m"},        // with 16 colours there is no bold
      {0x8E, 0x06, false, "\x1b[0;33;40m"},
  };
  for (const Case& c : cases) {
    std::string out;
    AppendSgrChange(c.from, c.to, out, TerminalCapabilities{.brightColours = c.brightColours});
    EXPECT_EQ(out, c.expected) << "from " << (c.from ? int{*c.from} : -1) << " to " << int{c.to}
                               << (c.brightColours ? "" : " on 8 colours");
  }
}

// A VT100 has no colours: the intensity is bold, blink blinks, the colours go; a terminal
// without bold or blink shows the colours alone.
TEST(Sgr, UsesOnlyTheRenditionsTheTerminalHas) {
  constexpr TerminalCapabilities kNoColours{.brightColours = false, .colours = false};
  constexpr TerminalCapabilities kColoursOnly{
      .brightColours = false, .bold = false, .blink = false};
  EXPECT_EQ(Sgr(0x1E, kNoColours), "\x1b[0;1m");
  EXPECT_EQ(Sgr(0x8C, kNoColours), "\x1b[0;1;5m");
  EXPECT_EQ(Sgr(0x17, kNoColours), "\x1b[0m");
  EXPECT_EQ(Sgr(0x8C, kColoursOnly), "\x1b[0;31;40m");
  std::string out;
  AppendSgrChange(0x07, 0x17, out, kNoColours);
  EXPECT_EQ(out, "") << "a background change shows nothing without colours";
  AppendSgrChange(0x07, 0x0F, out, kNoColours);
  EXPECT_EQ(out, "\x1b[1m");
  out.clear();
  AppendSgrChange(0x0F, 0x8E, out, kColoursOnly);
  EXPECT_EQ(out, "\x1b[33m");
}

TEST(Sgr, AnsiColourSwapsRedAndBlueAndKeepsIntensity) {
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int colour = 0; colour < 16; ++colour) {
    EXPECT_EQ(AnsiColour(colour), expected[colour]) << "PC colour " << colour;
  }
}

}  // namespace
}  // namespace tavix
