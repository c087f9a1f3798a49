#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tavix {

// Gives a code point's bytes in the terminal's charset, or nothing where the charset lacks it.
using CharsetEncoder = std::function<std::optional<std::string>(char32_t)>;

// What the terminal is sent for each code page 437 byte: the byte's glyph in the terminal's
// charset, or a plain ASCII stand-in where the charset lacks the glyph. Built once at start,
// so the display pays one lookup per cell.
class GlyphTable {
 public:
  // The glyphs in UTF-8: every byte shows as on the PC.
  static GlyphTable Utf8();
  // The glyphs through `encode`. A glyph that comes out with a control byte (C0, DEL or C1,
  // which an 8-bit terminal would act on) is replaced by its stand-in as well.
  static GlyphTable Encoded(const CharsetEncoder& encode);
  // Plain ASCII: the stand-ins for everything beyond it.
  static GlyphTable Ascii();

  std::string_view operator[](std::uint8_t byte) const { return glyphs_[byte]; }
  void Append(std::uint8_t byte, std::string& out) const { out += glyphs_[byte]; }

 private:
  GlyphTable() = default;

  std::array<std::string, 256> glyphs_;
};

// The printable ASCII character that best stands for a code page 437 byte's glyph: the byte
// itself for printable ASCII, `- | +` for box lines, `#` and `:` for blocks, and so on.
char AsciiStandIn(std::uint8_t byte);

}  // namespace tavix
