#include "title/draw_title.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/fakes/fake_keyboard.h"
#include "platform/fakes/recording_display.h"
#include "title/cell_differences.h"
#include "title/crunched_screen.h"
#include "title/title_image.h"

namespace tavix {
namespace {

// A console as the run leaves it before the title: cleared, in colours of its own, with the
// cursor somewhere else than the date line.
class DrawTitleOnConsole : public testing::Test {
 protected:
  DrawTitleOnConsole() {
    console_.ClearScreen();
    console_.SetForeground(14);
    console_.MoveCursor(40, 5);
  }

  RecordingDisplay display_;
  FakeKeyboard keyboard_;
  Console console_{display_, keyboard_, 0x1F};
};

TEST_F(DrawTitleOnConsole, PutsTheWholePictureIntoScreenMemoryFromTheFirstCell) {
  ScreenBuffer expected = console_.Screen();
  const auto image = TitleImage();
  DecodeCrunchedScreen(image, expected.Cells(), static_cast<std::int16_t>(image.size()));

  DrawTitle(console_);

  EXPECT_EQ(CellDifferences(console_.Screen().Cells(), expected.Cells()), "");
  // Straight into screen memory: nothing goes through the console's text output.
  EXPECT_EQ(display_.text, "");
  EXPECT_EQ(display_.shown, console_.Screen());
}

TEST_F(DrawTitleOnConsole, LeavesTheCursorOnTheDateLineAndTheColoursAsTheyWere) {
  const std::uint8_t textAttribute = console_.Screen().TextAttribute();
  const std::uint8_t normalAttribute = console_.Screen().NormalAttribute();

  DrawTitle(console_);

  EXPECT_EQ(console_.Screen().CursorColumn(), 1);
  EXPECT_EQ(console_.Screen().CursorRow(), 24);
  EXPECT_EQ(console_.Screen().TextAttribute(), textAttribute);
  EXPECT_EQ(console_.Screen().NormalAttribute(), normalAttribute);
}

}  // namespace
}  // namespace tavix
