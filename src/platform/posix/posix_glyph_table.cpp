#include "platform/posix/posix_glyph_table.h"

#include <iconv.h>

#include <array>
#include <string>

namespace tavix {

namespace {

// One code point through an open converter; nothing when the charset lacks it. No
// transliteration: glibc would give '?' where the stand-in table has a better character.
std::optional<std::string> Convert(iconv_t converter, char32_t codePoint) {
  std::array<char, 4> in = {
      static_cast<char>(codePoint & 0xFF), static_cast<char>((codePoint >> 8) & 0xFF),
      static_cast<char>((codePoint >> 16) & 0xFF), static_cast<char>((codePoint >> 24) & 0xFF)};
  std::array<char, 16> out{};
  char* inPointer = in.data();
  std::size_t inLeft = in.size();
  char* outPointer = out.data();
  std::size_t outLeft = out.size();
  ::iconv(converter, nullptr, nullptr, nullptr, nullptr);  // back to the initial shift state
  if (::iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft) ==
      static_cast<std::size_t>(-1)) {
    return std::nullopt;
  }
  // A stateful charset may need bytes to return to its initial state; such a glyph is refused.
  if (::iconv(converter, nullptr, nullptr, &outPointer, &outLeft) == static_cast<std::size_t>(-1) ||
      outPointer - out.data() == 0) {
    return std::nullopt;
  }
  return std::string(out.data(), static_cast<std::size_t>(outPointer - out.data()));
}

// Through iconv, or plain ASCII where iconv does not know the charset.
GlyphTable ConvertedTable(const std::string& codeset) {
  iconv_t converter = ::iconv_open(codeset.c_str(), "UTF-32LE");
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    return GlyphTable::Ascii();
  }
  GlyphTable table = GlyphTable::Encoded(
      [converter](char32_t codePoint) { return Convert(converter, codePoint); });
  ::iconv_close(converter);
  return table;
}

}  // namespace

GlyphTable GlyphTableForCodeset(std::string_view codeset) {
  return GlyphTableFor(CharsetOfCodeset(codeset, true));
}

GlyphTable GlyphTableFor(const TerminalCharset& charset) {
  switch (charset.kind) {
    case CharsetKind::kUtf8:
      return GlyphTable::Utf8();
    case CharsetKind::kAscii:
      return GlyphTable::Ascii();
    case CharsetKind::kOther:
      break;
  }
  return ConvertedTable(charset.codeset);
}

}  // namespace tavix
