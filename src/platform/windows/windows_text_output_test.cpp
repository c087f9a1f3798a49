/*
 * Checks that UTF-8 given to Utf16Writer reaches its sink as the right UTF-16, whole, cut at any
 * byte, drawn by a TerminalDisplay or malformed. The sink appends to a string, so no console is
 * needed.
 */
#include "platform/windows/windows_text_output.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/screen/screen_buffer.h"
#include "platform/screen/terminal_display.h"
#include "platform/text/cp437.h"

namespace tavix {
namespace {

// Every code page 437 glyph as the displays write it (UTF-8) and as the console must get it.
struct AllGlyphs {
  std::string utf8;
  std::wstring utf16;

  AllGlyphs() {
    for (int byte = 0; byte < 256; ++byte) {
      // Both strings grow in step: byte 0xC9 adds E2 95 94 to one and U+2554 to the other.
      AppendCp437Glyph(static_cast<std::uint8_t>(byte), utf8);
      utf16.push_back(static_cast<wchar_t>(Cp437ToUnicode(static_cast<std::uint8_t>(byte))));
    }
  }
};

struct Utf16Output : testing::Test {
  std::wstring written;
  Utf16Writer writer{[this](std::wstring_view text) { written.append(text); }};
};

TEST_F(Utf16Output, EveryGlyphReachesTheConsoleAsItsUnicodeCharacter) {
  const AllGlyphs glyphs;
  writer.Write(glyphs.utf8);
  EXPECT_EQ(written, glyphs.utf16);
}

TEST_F(Utf16Output, ACharacterCutBetweenWritesIsHeldUntilItsLastByte) {
  const AllGlyphs glyphs;
  // Every cut point of the whole text, so each glyph is cut after each of its bytes somewhere.
  for (std::size_t cut = 0; cut <= glyphs.utf8.size(); ++cut) {
    written.clear();
    writer.Write(std::string_view(glyphs.utf8).substr(0, cut));
    writer.Write(std::string_view(glyphs.utf8).substr(cut));
    // Stops at the first bad cut, since bytes left in the shared writer would spoil the cuts after
    // it.
    ASSERT_EQ(written, glyphs.utf16) << "cut at byte " << cut;
  }
}

TEST_F(Utf16Output, ATextDrawnByTheTerminalDisplayComesOutWithItsBoxGlyphs) {
  TerminalDisplay display([this](std::string_view bytes) { writer.Write(bytes); },
                          TerminalSize{80, 25}, [] { return std::optional<TerminalSize>{}; });
  ScreenBuffer screen;
  // Cells hold code page 437 bytes, not UTF-8: 0xC9 0xCD 0xBB is the top of a double-lined box.
  const std::string row = "\xC9\xCD\xBB \x01 \xB0\xB1\xB2\xDB";
  for (std::size_t i = 0; i < row.size(); ++i) {
    screen.At(static_cast<int>(i) + 1, 1).character = static_cast<std::uint8_t>(row[i]);
  }
  display.Cleared(screen);
  display.Show(screen);
  display.Flush();
  EXPECT_NE(written.find(L"\u2554\u2550\u2557 \u263A \u2591\u2592\u2593\u2588"),
            std::wstring::npos);
}

TEST_F(Utf16Output, BytesThatAreNoUtf8BecomeReplacementCharacters) {
  // 0xFF leads no sequence, so it is passed on at once rather than held. The literal is split
  // because 'b' is a hex digit and would join the escape.
  writer.Write(
      "a\xFF"
      "b");
  EXPECT_EQ(written,
            L"a\uFFFD"
            L"b");
}

}  // namespace
}  // namespace tavix
