#include "platform/text/glyph_table.h"

#include <algorithm>

#include "platform/text/cp437.h"

namespace tavix {

namespace {

bool IsPrintableAscii(char32_t codePoint) {
  return codePoint >= 0x20 && codePoint < 0x7F;
}

// C0, DEL and C1: an 8-bit terminal acts on these bytes instead of showing them.
bool HoldsControlByte(std::string_view bytes) {
  return std::any_of(bytes.begin(), bytes.end(), [](char c) {
    // Where char is signed, 0xE9 would otherwise compare as -23 and count as a control byte.
    const auto byte = static_cast<std::uint8_t>(c);
    return byte < 0x20 || (byte >= 0x7F && byte <= 0x9F);
  });
}

}  // namespace

GlyphTable GlyphTable::Utf8() {
  GlyphTable table;
  for (int byte = 0; byte < 256; ++byte) {
    AppendCp437Glyph(static_cast<std::uint8_t>(byte),
                     table.glyphs_[static_cast<std::size_t>(byte)]);
  }
  return table;
}

GlyphTable GlyphTable::Encoded(const CharsetEncoder& encode) {
  GlyphTable table;
  for (int value = 0; value < 256; ++value) {
    const auto byte = static_cast<std::uint8_t>(value);
    const char32_t codePoint = Cp437ToUnicode(byte);
    std::string& glyph = table.glyphs_[byte];
    if (IsPrintableAscii(codePoint)) {
      glyph = std::string(1, static_cast<char>(codePoint));
      continue;
    }
    std::optional<std::string> encoded = encode(codePoint);
    if (encoded && !encoded->empty() && !HoldsControlByte(*encoded)) {
      glyph = std::move(*encoded);
    } else {
      glyph = std::string(1, AsciiStandIn(byte));
    }
  }
  return table;
}

GlyphTable GlyphTable::Ascii() {
  return Encoded([](char32_t) { return std::nullopt; });
}

}  // namespace tavix
