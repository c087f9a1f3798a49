/*
 * Parses the text form of a picture into a ScreenBuffer and the area it fills. The text is split
 * into numbered lines, the lines are sorted into glyph, foreground and background blocks, and the
 * three blocks are then merged cell by cell. Glyph rows set the size that both colour blocks must
 * match. The shape and area checks have to run before the merge, because it indexes the colour
 * rows and the screen by the glyph rows' dimensions. The line numbers travel with the rows so that
 * a complaint about one row can name its place in the source text.
 */
#include "tools/title_picture/screen_picture.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/text/cp437.h"

namespace tavix {

namespace {

constexpr std::string_view kFirstRowKey = "first row ";
constexpr std::string_view kGlyphsHeader = "glyphs";
constexpr std::string_view kForegroundHeader = "foreground";
constexpr std::string_view kBackgroundHeader = "background";
constexpr char kHiddenForeground = '.';

// The text is a view into the string given to ParseScreenPicture, so a Line must not outlive that
// string.
struct Line {
  int number;
  std::string_view text;
};

using Block = std::vector<Line>;

struct Blocks {
  std::optional<int> firstRow;
  Block glyphs;
  Block foreground;
  Block background;
};

// Being noreturn, it lets HexDigit end in a call to it without a return value.
[[noreturn]] void Fail(int lineNumber, const std::string& message) {
  throw std::runtime_error("line " + std::to_string(lineNumber) + ": " + message);
}

// Numbers count from 1 and include blank and comment lines, so they match an editor's. A final
// newline adds no empty line, and a last line without one is still kept.
std::vector<Line> SplitLines(std::string_view text) {
  std::vector<Line> lines;
  int number = 1;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Files with CRLF line ends would otherwise have rows one character too wide.
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    lines.push_back({number++, line});
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return lines;
}

int ParseFirstRow(const Line& line) {
  const std::string digits(line.text.substr(kFirstRowKey.size()));
  // std::stoi alone would accept a sign, leading spaces or trailing text, so anything but digits
  // is refused first.
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) {
    Fail(line.number, "the first row is not a number");
  }
  return std::stoi(digits);
}

// Blocks may come in any order, and a repeated header goes on filling the same block. Blank lines
// and lines starting with '#' are skipped inside blocks too, so no picture row can begin with '#'.
Blocks SortIntoBlocks(const std::vector<Line>& lines) {
  Blocks blocks;
  Block* current = nullptr;
  for (const Line& line : lines) {
    if (line.text.empty() || line.text.front() == '#') {
      continue;
    }
    if (line.text.starts_with(kFirstRowKey)) {
      blocks.firstRow = ParseFirstRow(line);
    } else if (line.text == kGlyphsHeader) {
      current = &blocks.glyphs;
    } else if (line.text == kForegroundHeader) {
      current = &blocks.foreground;
    } else if (line.text == kBackgroundHeader) {
      current = &blocks.background;
    } else if (current == nullptr) {
      Fail(line.number, "a picture row comes before any block header");
    } else {
      current->push_back(line);
    }
  }
  return blocks;
}

// Takes one code point off the front of `text`, which must not be empty.
char32_t DecodeUtf8(std::string_view& text, int lineNumber) {
  const auto lead = static_cast<unsigned char>(text.front());
  const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  // Bytes 0x80 to 0xBF only continue a sequence; the length above counted them as 2, so they are
  // refused here.
  if (lead >= 0x80 && lead < 0xC0) {
    Fail(lineNumber, "malformed UTF-8");
  }
  if (text.size() < length) {
    Fail(lineNumber, "UTF-8 cut short");
  }
  // The mask keeps the lead byte's payload. For E2 94 80 the length is 3 and the mask 0x0F, giving
  // 2, then 0x94, then 0x2500.
  char32_t codePoint = char32_t{lead} & (length == 1 ? 0x7Fu : 0x7Fu >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto trail = static_cast<unsigned char>(text[i]);
    if ((trail & 0xC0) != 0x80) {
      Fail(lineNumber, "malformed UTF-8");
    }
    codePoint = (codePoint << 6) | (char32_t{trail} & 0x3Fu);
  }
  text.remove_prefix(length);
  return codePoint;
}

// Yields one byte per code point, so the size of the result is the row's width in columns, not its
// length in UTF-8.
std::vector<std::uint8_t> GlyphBytes(const Line& line) {
  std::vector<std::uint8_t> bytes;
  std::string_view rest = line.text;
  while (!rest.empty()) {
    const char32_t codePoint = DecodeUtf8(rest, line.number);
    const std::optional<std::uint8_t> byte = Cp437FromUnicode(codePoint);
    if (!byte) {
      Fail(line.number, "a glyph that code page 437 does not have");
    }
    bytes.push_back(*byte);
  }
  return bytes;
}

std::uint8_t HexDigit(char digit, int lineNumber) {
  if (digit >= '0' && digit <= '9') {
    return static_cast<std::uint8_t>(digit - '0');
  }
  if (digit >= 'A' && digit <= 'F') {
    return static_cast<std::uint8_t>(digit - 'A' + 10);
  }
  Fail(lineNumber, std::string("'") + digit + "' is not a colour digit");
}

// Colour rows use one ASCII character per column, so their byte length can be compared with the
// glyph width directly.
void CheckShape(const Block& block, std::string_view name, std::size_t rows, std::size_t width) {
  if (block.size() != rows) {
    throw std::runtime_error("the " + std::string(name) + " block has " +
                             std::to_string(block.size()) + " rows, the glyphs " +
                             std::to_string(rows));
  }
  for (const Line& line : block) {
    if (line.text.size() != width) {
      Fail(line.number, "the row is not as wide as the glyph rows");
    }
  }
}

// All glyph rows, as wide as the first.
std::vector<std::vector<std::uint8_t>> GlyphRows(const Block& glyphs) {
  std::vector<std::vector<std::uint8_t>> rows;
  for (const Line& line : glyphs) {
    rows.push_back(GlyphBytes(line));
    // The first row is compared with itself and passes, which makes it the standard for the rest.
    if (rows.back().size() != rows.front().size()) {
      Fail(line.number, "the row is not as wide as the first glyph row");
    }
  }
  return rows;
}

// Both ends are inclusive: 4 rows from row 3 end at 3 + 4 - 1 = 6.
PictureArea AreaOf(int firstRow, std::size_t rows, std::size_t width) {
  const PictureArea area{firstRow, firstRow + static_cast<int>(rows) - 1, static_cast<int>(width)};
  if (area.firstRow < 1 || area.lastRow > ScreenBuffer::kRows ||
      area.lastColumn > ScreenBuffer::kColumns) {
    throw std::runtime_error("the picture does not fit on the 80 x 25 screen");
  }
  return area;
}

Cell DescribedCell(std::uint8_t glyph, const Line& foreground, const Line& background,
                   std::size_t column) {
  const char foregroundDigit = foreground.text[column];
  // The dot is accepted only under a space, where the foreground cannot be seen; it is stored as
  // 0.
  if (foregroundDigit == kHiddenForeground && glyph != ' ') {
    Fail(foreground.number, "'.' stands under a character whose foreground shows");
  }
  const std::uint8_t colour =
      foregroundDigit == kHiddenForeground ? 0 : HexDigit(foregroundDigit, foreground.number);
  // The background digit fills the whole upper half, blink bit included: '9' over foreground 'E'
  // gives 0x9E, blinking on background 1.
  const std::uint8_t upperHalf = HexDigit(background.text[column], background.number);
  return Cell{glyph, static_cast<std::uint8_t>(upperHalf << 4 | colour)};
}

}  // namespace

ScreenPicture ParseScreenPicture(std::string_view text) {
  const Blocks blocks = SortIntoBlocks(SplitLines(text));
  // Rejecting an empty glyph block here is what makes the front() call below valid.
  if (!blocks.firstRow || blocks.glyphs.empty()) {
    throw std::runtime_error("a picture needs a first row and glyph rows");
  }
  const std::vector<std::vector<std::uint8_t>> glyphRows = GlyphRows(blocks.glyphs);
  const std::size_t width = glyphRows.front().size();
  CheckShape(blocks.foreground, kForegroundHeader, glyphRows.size(), width);
  CheckShape(blocks.background, kBackgroundHeader, glyphRows.size(), width);

  ScreenPicture picture{ScreenBuffer{}, AreaOf(*blocks.firstRow, glyphRows.size(), width)};
  for (std::size_t row = 0; row < glyphRows.size(); ++row) {
    for (std::size_t column = 0; column < width; ++column) {
      // Rows and columns count from 0 in the blocks but from 1 on the screen, and the picture is
      // shifted down to its first row.
      picture.screen.At(static_cast<int>(column) + 1,
                        picture.area.firstRow + static_cast<int>(row)) =
          DescribedCell(glyphRows[row][column], blocks.foreground[row], blocks.background[row],
                        column);
    }
  }
  return picture;
}

}  // namespace tavix
