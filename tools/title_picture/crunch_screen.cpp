#include "tools/title_picture/crunch_screen.h"

#include <cstddef>
#include <optional>
#include <utility>

#include "title/crunched_codes.h"

namespace tavix {

namespace {

constexpr std::uint8_t kSpace = ' ';
// Below these lengths plain bytes are as short as a run code and easier to read in a dump.
constexpr int kShortestSpaceRun = 3;
constexpr int kShortestCharacterRun = 4;

std::uint8_t Foreground(std::uint8_t attribute) {
  return attribute & 0x0F;
}
std::uint8_t Background(std::uint8_t attribute) {
  return (attribute >> 4) & 0x07;
}
bool Blinks(std::uint8_t attribute) {
  return (attribute & 0x80) != 0;
}

// The crunched bytes so far and the decoder state they leave behind.
class Cruncher {
 public:
  // Sets every half of the attribute, whatever the decoder has been given before.
  void SetAllColours(std::uint8_t attribute) {
    foreground_.reset();
    background_.reset();
    SetColours(attribute, true);
  }

  // A run lies within one row, so its count always fits one run code.
  void PutRun(const Cell& cell, int count) {
    SetColours(cell.attribute, cell.character != kSpace);
    const auto countOperand = static_cast<std::uint8_t>(count - 1);
    if (cell.character == kSpace && count >= kShortestSpaceRun) {
      bytes_.insert(bytes_.end(), {crunched_code::kSpaceRun, countOperand});
    } else if (cell.character < crunched_code::kFirstCharacter || count >= kShortestCharacterRun) {
      // A byte below 32 would be read as a code, so it can only be stored through a run.
      bytes_.insert(bytes_.end(), {crunched_code::kCharacterRun, countOperand, cell.character});
    } else {
      bytes_.insert(bytes_.end(), static_cast<std::size_t>(count), cell.character);
    }
  }

  void NextRow() { bytes_.push_back(crunched_code::kNextRow); }

  std::vector<std::uint8_t> TakeBytes() { return std::move(bytes_); }

 private:
  void SetColours(std::uint8_t attribute, bool foregroundShows) {
    const std::uint8_t foreground = Foreground(attribute);
    if (foregroundShows && foreground_ != foreground) {
      bytes_.push_back(foreground);
      foreground_ = foreground;
    }
    const std::uint8_t background = Background(attribute);
    if (background_ != background) {
      bytes_.push_back(static_cast<std::uint8_t>(crunched_code::kFirstBackground + background));
      background_ = background;
    }
    if (blinks_ != Blinks(attribute)) {
      bytes_.push_back(crunched_code::kBlinkToggle);
      blinks_ = !blinks_;
    }
  }

  std::vector<std::uint8_t> bytes_;
  std::optional<std::uint8_t> foreground_;
  std::optional<std::uint8_t> background_;
  // The decoder starts with blink off, and blink can only be toggled.
  bool blinks_ = false;
};

// The colours to set up front: those of the first cell whose foreground shows.
std::uint8_t FirstAttribute(const ScreenBuffer& screen, const PictureArea& area) {
  for (int row = area.firstRow; row <= area.lastRow; ++row) {
    for (int column = 1; column <= area.lastColumn; ++column) {
      if (screen.At(column, row).character != kSpace) {
        return screen.At(column, row).attribute;
      }
    }
  }
  return screen.At(1, area.firstRow).attribute;
}

void CrunchRow(const ScreenBuffer& screen, int row, int lastColumn, Cruncher& cruncher) {
  int column = 1;
  while (column <= lastColumn) {
    const Cell& cell = screen.At(column, row);
    int count = 1;
    while (column + count <= lastColumn && ShowsSame(screen.At(column + count, row), cell)) {
      ++count;
    }
    cruncher.PutRun(cell, count);
    column += count;
  }
}

}  // namespace

bool ShowsSame(const Cell& a, const Cell& b) {
  if (a.character != b.character) {
    return false;
  }
  constexpr std::uint8_t kBackgroundAndBlink = 0xF0;
  const std::uint8_t shown = a.character == kSpace ? kBackgroundAndBlink : 0xFF;
  return (a.attribute & shown) == (b.attribute & shown);
}

std::vector<std::uint8_t> CrunchScreen(const ScreenBuffer& screen, const PictureArea& area) {
  Cruncher cruncher;
  cruncher.SetAllColours(FirstAttribute(screen, area));
  for (int row = 1; row < area.firstRow; ++row) {
    cruncher.NextRow();
  }
  for (int row = area.firstRow; row <= area.lastRow; ++row) {
    if (row > area.firstRow) {
      cruncher.NextRow();
    }
    CrunchRow(screen, row, area.lastColumn, cruncher);
  }
  return cruncher.TakeBytes();
}

}  // namespace tavix
