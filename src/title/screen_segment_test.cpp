/*
 * Checks the choice of text segment with fixed bytes: 0x30, 0x3F and 0xF1 have bits 4 and 5 both
 * set, while 0xEF lacks only bit 4 and 0xDF only bit 5.
 */
#include "title/screen_segment.h"

#include <gtest/gtest.h>

namespace tavix {
namespace {

TEST(ScreenSegmentFor, OnlyBothVideoBitsSetMeanMonochrome) {
  struct Case {
    std::uint8_t equipmentByte;
    std::uint16_t segment;
  };
  const Case cases[] = {
      {0x30, 0xB000}, {0x3F, 0xB000}, {0xF1, 0xB000}, {0x20, 0xB800},
      {0x10, 0xB800}, {0x00, 0xB800}, {0xEF, 0xB800}, {0xDF, 0xB800},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScreenSegmentFor(c.equipmentByte), c.segment)
        << "equipment byte " << int{c.equipmentByte};
  }
}

}  // namespace
}  // namespace tavix
