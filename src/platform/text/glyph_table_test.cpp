#include "platform/text/glyph_table.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/testing/pc_glyphs.h"
#include "platform/text/cp437.h"

namespace tavix {
namespace {

// Latin-1 has every code point below 256 as the byte of the same value.
std::optional<std::string> Latin1(char32_t codePoint) {
  if (codePoint > 0xFF) {
    return std::nullopt;
  }
  return std::string(1, static_cast<char>(codePoint));
}

bool IsShownAsIs(std::uint8_t byte) {
  return byte >= 0x20 && byte != 0x7F && (byte < 0x80 || byte > 0x9F);
}

TEST(GlyphTable, StandInsDrawBoxesAndBlocksInAscii) {
  const GlyphTable ascii = GlyphTable::Ascii();
  const std::pair<std::uint8_t, std::string_view> cases[] = {
      {0xC4, "-"}, {0xCD, "="}, {0xB3, "|"}, {0xBA, "|"}, {0xDA, "+"}, {0xBF, "+"}, {0xC0, "+"},
      {0xD9, "+"}, {0xC5, "+"}, {0xDB, "#"}, {0xB2, "#"}, {0xB0, ":"}, {0xDC, ":"}, {0xDF, ":"},
      {0x82, "e"}, {0x9A, "U"}, {0x1B, "<"}, {0x00, " "}, {'A', "A"},  {'~', "~"},  {' ', " "},
  };
  for (const auto& [byte, expected] : cases) {
    EXPECT_EQ(ascii[byte], expected) << "byte " << int{byte};
  }
}

TEST(GlyphTable, EveryGlyphOfAnEightBitCharsetIsPrintable) {
  for (const GlyphTable& table : {GlyphTable::Ascii(), GlyphTable::Encoded(Latin1)}) {
    for (int byte = 0; byte < 256; ++byte) {
      const std::string_view glyph = table[static_cast<std::uint8_t>(byte)];
      ASSERT_FALSE(glyph.empty()) << "byte " << byte;
      for (char c : glyph) {
        EXPECT_TRUE(IsShownAsIs(static_cast<std::uint8_t>(c))) << "byte " << byte;
      }
    }
  }
}

TEST(GlyphTable, ACharsetGivesItsOwnGlyphsAndStandInsForTheRest) {
  const GlyphTable latin1 = GlyphTable::Encoded(Latin1);
  EXPECT_EQ(latin1[0x82], "\xE9");  // é
  EXPECT_EQ(latin1[0xE1], "\xDF");  // ß
  EXPECT_EQ(latin1[0xFF], "\xA0");  // no-break space
  EXPECT_EQ(latin1[0xC4], "-");     // Latin-1 has no box lines
  EXPECT_EQ(latin1['x'], "x");
}

TEST(GlyphTable, AGlyphThatComesOutAsAControlByteIsReplaced) {
  // As windows-1252 puts ƒ at 0x83 and a stateful charset opens with ESC.
  const GlyphTable table =
      GlyphTable::Encoded([](char32_t codePoint) -> std::optional<std::string> {
        if (codePoint == 0x0192) {
          return std::string("\x83");
        }
        if (codePoint == 0x00E9) {
          return std::string("\x1b(Be");
        }
        return std::nullopt;
      });
  EXPECT_EQ(table[0x9F], "f");
  EXPECT_EQ(table[0x82], "e");
}

TEST(GlyphTable, Utf8ShowsEveryByteAsThePcDoes) {
  const GlyphTable utf8 = GlyphTable::Utf8();
  for (int value = 0; value < 256; ++value) {
    const auto byte = static_cast<std::uint8_t>(value);
    EXPECT_EQ(utf8[byte], Utf8Of(PcGlyph(byte))) << "byte " << value;
  }
}

// Every byte of an eight-bit charset's table: printable ASCII as itself, the PC's glyph where the
// charset has it as a byte an eight-bit terminal shows, and the stand-in everywhere else.
TEST(GlyphTable, EveryByteOfACharsetsTableIsThePcGlyphOrItsStandIn) {
  const GlyphTable latin1 = GlyphTable::Encoded(Latin1);
  const GlyphTable ascii = GlyphTable::Ascii();
  for (int value = 0; value < 256; ++value) {
    const auto byte = static_cast<std::uint8_t>(value);
    const char32_t glyph = PcGlyph(byte);
    const std::string standIn(1, AsciiStandIn(byte));
    const bool printableAscii = glyph >= 0x20 && glyph < 0x7F;
    const std::string inAscii = printableAscii ? std::string(1, static_cast<char>(glyph)) : standIn;
    const bool inLatin1 = printableAscii || (glyph >= 0xA0 && glyph <= 0xFF);
    EXPECT_EQ(latin1[byte], inLatin1 ? std::string(1, static_cast<char>(glyph)) : standIn)
        << "byte " << value;
    EXPECT_EQ(ascii[byte], inAscii) << "byte " << value;
  }
}

}  // namespace
}  // namespace tavix
