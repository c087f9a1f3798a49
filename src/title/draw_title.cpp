#include "title/draw_title.h"

#include <cstdint>

#include "title/crunched_screen.h"
#include "title/screen_segment.h"
#include "title/title_image.h"

namespace tavix {

namespace {
constexpr std::uint8_t kDateLineColumn = 1;
constexpr std::uint8_t kDateLineRow = 24;
}  // namespace

void DrawTitle(Console& console) {
  // The console's one screen model is the colour adapter's memory, and that is the memory this
  // platform's equipment byte selects.
  static_assert(ScreenSegmentFor(kEquipmentByte) == kColourScreenSegment);
  const std::span<const std::uint8_t> image = TitleImage();
  // The crunched length is a 16-bit count; the picture is a few hundred bytes.
  DecodeCrunchedScreen(image, console.ScreenMemory(), static_cast<std::int16_t>(image.size()));
  console.MoveCursor(kDateLineColumn, kDateLineRow);
}

}  // namespace tavix
