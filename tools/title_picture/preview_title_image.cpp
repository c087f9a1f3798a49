// Shows the committed title image on the terminal as DrawTitle puts it on a cleared screen:
//   tavix_title_preview
// Compare with title_picture.txt after regenerating; the letters must read "TAVIX!".

#include <cstdint>
#include <iostream>

#include "platform/screen/screen_buffer.h"
#include "title/crunched_screen.h"
#include "title/title_image.h"
#include "tools/title_picture/ansi_screen.h"

int main() {
  tavix::ScreenBuffer screen;
  const auto image = tavix::TitleImage();
  tavix::DecodeCrunchedScreen(image, screen.Cells(), static_cast<std::int16_t>(image.size()));
  std::cout << tavix::AnsiScreen(screen);
  return 0;
}
