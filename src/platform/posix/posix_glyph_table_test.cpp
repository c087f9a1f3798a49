#include "platform/posix/posix_glyph_table.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tavix
