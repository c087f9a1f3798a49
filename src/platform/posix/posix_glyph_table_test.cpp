#include "platform/posix/posix_glyph_table.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/testing/pc_glyphs.h"

namespace tavix {
namespace {

TEST(GlyphTableForCodeset, NamesTheCharsetAsTheLocaleDoes) {
  struct Case {
    const char* codeset;
    std::uint8_t byte;
    std::string_view expected;
  };
  const Case cases[] = {
      {"UTF-8", 0xC4, "\u2500"},
      {"utf8", 0xC4, "\u2500"},
      {"ISO-8859-1", 0x82, "\xE9"},
      {"ISO-8859-1", 0xC4, "-"},
      {"ISO-8859-15", 0x9C, "\xA3"},  // £
      {"ANSI_X3.4-1968", 0x82, "e"},  // the C locale
      {"ANSI_X3.4-1968", 0xDA, "+"},
      {"CP1252", 0x9F, "f"},     // ƒ would be 0x83, a C1 control
                                 // elsewhere
      {"KOI8-R", 0xC4, "-"},     // its box line is 0x80, which 8-bit terminals act on
      {"KOI8-R", 0xCD, "\xA0"},  // ...but its double line is shown

      {"NO-SUCH-CHARSET", 0xC4, "-"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GlyphTableForCodeset(c.codeset)[c.byte], c.expected)
        << c.codeset << " byte " << int{c.byte};
  }
}

bool ShowsOnAnEightBitTerminal(char32_t byte) {
  return (byte >= 0x20 && byte < 0x7F) || (byte >= 0xA0 && byte <= 0xFF);
}

// The whole table of each kind of charset against the PC's glyphs: UTF-8 as they are; Latin-1,
// whose bytes are the first 256 code points; code page 437 itself, whose bytes come back as they
// are wherever a terminal shows them; ASCII, the C locale's.
TEST(GlyphTableForCodeset, EveryByteShowsThePcGlyphOrItsStandIn) {
  struct Charset {
    const char* codeset;
    // The bytes the charset has for the glyph of `byte`, or nothing.
    std::string (*bytesFor)(std::uint8_t byte);
  };
  const Charset charsets[] = {
      {"UTF-8", [](std::uint8_t byte) { return Utf8Of(PcGlyph(byte)); }},
      {"ISO-8859-1",
       [](std::uint8_t byte) {
         const char32_t glyph = PcGlyph(byte);
         return ShowsOnAnEightBitTerminal(glyph) ? std::string(1, static_cast<char>(glyph))
                                                 : std::string();
       }},
      {"IBM437",
       [](std::uint8_t byte) {
         return ShowsOnAnEightBitTerminal(byte) ? std::string(1, static_cast<char>(byte))
                                                : std::string();
       }},
      {"ANSI_X3.4-1968",
       [](std::uint8_t byte) {
         const char32_t glyph = PcGlyph(byte);
         return glyph >= 0x20 && glyph < 0x7F ? std::string(1, static_cast<char>(glyph))
                                              : std::string();
       }},
  };
  for (const Charset& charset : charsets) {
    const GlyphTable table = GlyphTableForCodeset(charset.codeset);
    for (int value = 0; value < 256; ++value) {
      const auto byte = static_cast<std::uint8_t>(value);
      const std::string own = charset.bytesFor(byte);
      EXPECT_EQ(table[byte], own.empty() ? std::string(1, AsciiStandIn(byte)) : own)
          << charset.codeset << " byte " << value;
    }
  }
}

}  // namespace
}  // namespace tavix
