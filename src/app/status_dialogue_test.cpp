/*
 * Checks the status question, the insert notice and the choice of theme against the exact bytes
 * and colour attributes that the fake display records. Steps that end the run throw RunEnded, and
 * ExitCodeOf turns that into a number to compare.
 */
#include "app/status_dialogue.h"

#include <gtest/gtest.h>

#include "app/select_menu_theme.h"
#include "platform/fakes/fake_platform.h"
#include "platform/run_ended.h"

namespace tavix {
namespace {

struct Dialogue : testing::Test {
  FakePlatform fake;
  void SetUp() override { fake.console.ClearScreen(); }

  // The attribute of the first byte of `text` in the console stream.
  std::uint8_t AttributeOf(const std::string& text) const {
    const std::size_t at = fake.display.text.find(text);
    EXPECT_NE(at, std::string::npos) << text;
    return at == std::string::npos ? 0 : fake.display.attributes[at];
  }

  // Gives -1 when the action returns normally, so a step that fails to end the run cannot be taken
  // for exit code 1. Other exceptions pass through to googletest.
  int ExitCodeOf(auto action) {
    try {
      action();
    } catch (const RunEnded& ended) {
      return ended.exitCode;
    }
    return -1;
  }
};

TEST_F(Dialogue, EachKeyGivesItsStatusInLightGreen) {
  struct Case {
    char key;
    CdStatus status;
    std::string picked;
  };
  for (const Case& c : {Case{'1', CdStatus::kOnline, "You picked ON !"},
                        Case{'2', CdStatus::kOffline, "You picked OFF!"},
                        Case{'3', CdStatus::kRequest, "You picked REQ!"}}) {
    // Text and attributes are cleared together, because AttributeOf uses an offset in the one as
    // an index into the other.
    fake.display.text.clear();
    fake.display.attributes.clear();
    fake.keyboard.Type(std::string(1, c.key));
    EXPECT_EQ(AskCdStatus(fake.platform, "Games"), c.status);
    EXPECT_EQ(fake.display.text,
              "\r\nWhat is the status of CD Games ?\r\n1 = ONLINE\r\n2 = OFFLINE\r\n3 = "
              "REQUEST\r\n" +
                  c.picked + "\r\n");
    EXPECT_EQ(AttributeOf("What is"), 0x0E);
    EXPECT_EQ(AttributeOf("2 = OFFLINE"), 0x0F);
    EXPECT_EQ(AttributeOf("You picked"), 0x0A);
    EXPECT_EQ(fake.console.Screen().TextAttribute(), 0x0A);
  }
}

// The keys include Enter, Escape and one that has no character, only scan code 59. Each must end
// the run with code 1 and leave the tone silent.
TEST_F(Dialogue, AnyOtherKeyIsRejected) {
  for (Key key : {Key{'4', 0}, Key{'a', 0}, Key{13, 0}, Key{27, 0}, Key{0, 59}}) {
    fake.keyboard.Press(key);
    EXPECT_EQ(ExitCodeOf([&] { AskCdStatus(fake.platform, ""); }), 1);
    EXPECT_EQ(fake.display.Lines().end()[-2], "Try Again!");
    EXPECT_FALSE(fake.tone.Sounding());
  }
  EXPECT_NE(fake.display.text.find("What is the status of CD  ?"), std::string::npos);
}

TEST_F(Dialogue, InsertNoticeBlinksInLightRedThenNormalColours) {
  // Starts from light green, so the final 0x07 shows that the notice goes back to the normal
  // colours and not to the colour before it.
  fake.console.SetForeground(10);
  ShowInsertNotice(fake.console, CdEntry{"Games", "B", "", "", "E"});
  EXPECT_EQ(fake.display.text, "Please put CD Games in the E drive...\r\n");
  // 0x8C is the blink bit 0x80 together with light red, 0x0C.
  EXPECT_EQ(AttributeOf("Please"), 0x8C);
  EXPECT_EQ(fake.console.Screen().TextAttribute(), 0x07);
}

TEST_F(Dialogue, OnlyDashRedInLowerOrUpperCaseIsAccepted) {
  using Parameters = std::vector<std::string>;
  EXPECT_EQ(SelectMenuTheme(Parameters{}, fake.platform), MenuTheme::kStandard);
  EXPECT_EQ(SelectMenuTheme(Parameters{"-red"}, fake.platform), MenuTheme::kRed);
  EXPECT_EQ(SelectMenuTheme(Parameters{"-RED", "more", "words"}, fake.platform), MenuTheme::kRed);
  // Mixed case, a missing dash, a slash, empty text and a trailing blank are all refused.
  for (const char* refused : {"-Red", "red", "/red", "", "-red "}) {
    fake.display.text.clear();
    const Parameters parameters{refused};
    EXPECT_EQ(ExitCodeOf([&] { SelectMenuTheme(parameters, fake.platform); }), 1) << refused;
    EXPECT_EQ(fake.display.text, "Bad Parameter! Try Again!\r\n");
  }
  EXPECT_FALSE(fake.tone.Sounding());
  // Five refusals with five tone changes each; the three accepted calls above add none.
  EXPECT_EQ(fake.tone.changes.size(), 5u * 5u);
}

}  // namespace
}  // namespace tavix
