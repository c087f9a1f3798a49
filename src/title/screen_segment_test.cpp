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
      {0x30, kMonochromeScreenSegment}, {0x3F, kMonochromeScreenSegment},
      {0xF1, kMonochromeScreenSegment}, {0x20, kColourScreenSegment},
      {0x10, kColourScreenSegment},     {0x00, kColourScreenSegment},
      {0xEF, kColourScreenSegment},     {0xDF, kColourScreenSegment},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScreenSegmentFor(c.equipmentByte), c.segment)
        << "equipment byte " << int{c.equipmentByte};
  }
  EXPECT_EQ(kMonochromeScreenSegment, 0xB000);
  EXPECT_EQ(kColourScreenSegment, 0xB800);
}

TEST(ScreenSegmentFor, ThisPlatformReadsAsAColourMachine) {
  EXPECT_EQ(ScreenSegmentFor(kEquipmentByte), kColourScreenSegment);
}

}  // namespace
}  // namespace tavix
