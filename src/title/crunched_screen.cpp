/*
 * Expands a crunched byte stream into screen cells. The decoder keeps a current attribute, which
 * colour and blink codes change and which every later character or run is stored with, while
 * CellWriter tracks where the next cell goes. Decoding stops at the given length, at the end of
 * the source or at a run whose operands are cut off; cells not written keep what the destination
 * held.
 */
#include "title/crunched_screen.h"

#include <algorithm>
#include <cstddef>

#include "title/crunched_codes.h"

namespace tavix {

namespace {

constexpr std::uint8_t kBlinkBit = 0x80;
constexpr std::size_t kCellsPerRow = 80;

std::uint8_t WithForeground(std::uint8_t attribute, std::uint8_t colour) {
  // Keeps the background and the blink bit, replacing the low four bits.
  return static_cast<std::uint8_t>((attribute & 0xF0) | colour);
}

std::uint8_t WithBackground(std::uint8_t attribute, std::uint8_t colour) {
  // Keeps the blink bit and the foreground: colour 4 turns 0x8E into 0xCE. `colour` must be 0 to
  // 7, or it would spill into the blink bit.
  return static_cast<std::uint8_t>((attribute & 0x8F) | (colour << 4));
}

// The write position and row start of the decoder; cells that fall outside the destination are
// counted but not stored, so a broken stream cannot reach past it.
class CellWriter {
 public:
  explicit CellWriter(std::span<Cell> destination) : destination_(destination) {}

  void Put(std::uint8_t character, std::uint8_t attribute, std::size_t count) {
    // Both ends are clamped, so a run starting past the destination fills nothing. With 2000
    // cells, 5 at position 1998 store two and leave the position at 2003.
    const std::size_t first = std::min(position_, destination_.size());
    const std::size_t end = std::min(position_ + count, destination_.size());
    std::fill(destination_.begin() + static_cast<std::ptrdiff_t>(first),
              destination_.begin() + static_cast<std::ptrdiff_t>(end), Cell{character, attribute});
    position_ += count;
  }

  void NextRow() {
    // Counts from the row's start, not the write position: from cell 37 or from cell 85 the first
    // call goes to cell 80.
    rowStart_ += kCellsPerRow;
    position_ = rowStart_;
  }

 private:
  std::span<Cell> destination_;
  std::size_t rowStart_ = 0;
  std::size_t position_ = 0;
};

}  // namespace

void DecodeCrunchedScreen(std::span<const std::uint8_t> source, std::span<Cell> destination,
                          std::int16_t length) {
  // Must precede the cast below, which would turn a negative length into a huge one.
  if (length < 1) {
    return;
  }
  const std::size_t end = std::min(static_cast<std::size_t>(length), source.size());
  CellWriter writer(destination);
  std::uint8_t attribute = 0;
  std::size_t next = 0;
  while (next < end) {
    const std::uint8_t code = source[next++];
    if (code >= crunched_code::kFirstCharacter) {
      writer.Put(code, attribute, 1);
    } else if (code <= crunched_code::kLastForeground) {
      attribute = WithForeground(attribute, code);
    } else if (code <= crunched_code::kLastBackground) {
      attribute = WithBackground(attribute,
                                 static_cast<std::uint8_t>(code - crunched_code::kFirstBackground));
    } else if (code == crunched_code::kNextRow) {
      writer.NextRow();
    } else if (code == crunched_code::kSpaceRun) {
      if (end - next < 1) {
        return;
      }
      // The count byte holds one less than the run's length, so 0 gives one space and 255 gives
      // 256.
      writer.Put(' ', attribute, std::size_t{source[next]} + 1);
      next += 1;
    } else if (code == crunched_code::kCharacterRun) {
      if (end - next < 2) {
        return;
      }
      // The count comes first, then the character, which may be any byte, even one that is a code
      // elsewhere.
      writer.Put(source[next + 1], attribute, std::size_t{source[next]} + 1);
      next += 2;
    } else if (code == crunched_code::kBlinkToggle) {
      // Colour codes leave this bit alone, so blinking lasts until the next toggle.
      attribute ^= kBlinkBit;
    }
    // Codes 28 to 31 mean nothing.
  }
}

}  // namespace tavix
