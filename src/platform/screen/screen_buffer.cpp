/*
 * Applies console bytes to an array of cells and keeps the cursor inside the screen at all times.
 * Write handles every byte and wraps or scrolls at once, while WriteRun is a shortcut for plain
 * text within a row. WriteScrolls tells beforehand whether Write would scroll, so the two must
 * agree on each byte.
 */
#include "platform/screen/screen_buffer.h"

#include <algorithm>

#include "platform/text/control_codes.h"

namespace tavix {

namespace {
constexpr std::uint8_t kBlinkBit = 0x80;
constexpr std::uint8_t kColourBits = 0x7F;

// The bytes Write does not store.
bool IsCursorControl(std::uint8_t byte) {
  return byte == kBell || byte == kBackspace || byte == kLineFeed || byte == kCarriageReturn;
}
}  // namespace

std::uint8_t ForegroundAttribute(std::uint8_t textAttribute, std::uint8_t colour) {
  // For example, 140 is 0x8C: its low four bits are 12, and with blink that gives 0x8C. On text
  // attribute 0x1F the background 0x10 stays and the result is 0x9C.
  const int value = colour < 16 ? colour : ((colour & 0x0F) | kBlinkBit);
  return static_cast<std::uint8_t>((textAttribute & 0x70) | value);
}

// Blink is dropped from the starting colours, so 0x8F becomes 0x0F.
ScreenBuffer::ScreenBuffer(std::uint8_t normalAttribute)
    : textAttribute_(normalAttribute & kColourBits),
      normalAttribute_(normalAttribute & kColourBits) {
  cells_.fill(Cell{' ', normalAttribute_});
}

void ScreenBuffer::ClearScreen() {
  cells_.fill(Cell{' ', textAttribute_});
  cursorColumn_ = 1;
  cursorRow_ = 1;
}

void ScreenBuffer::SetForeground(std::uint8_t colour) {
  textAttribute_ = ForegroundAttribute(textAttribute_, colour);
}

void ScreenBuffer::MoveCursor(int column, int row) {
  if (column >= 1 && column <= kColumns && row >= 1 && row <= kRows) {
    cursorColumn_ = column;
    cursorRow_ = row;
  }
}

bool ScreenBuffer::WriteScrolls(std::uint8_t byte) const {
  if (cursorRow_ != kRows) {
    return false;
  }
  switch (byte) {
    case kBell:
    case kBackspace:
    case kCarriageReturn:
      return false;
    case kLineFeed:
      return true;
    default:
      // A stored byte scrolls only from the last cell, where Write wraps and then feeds a line.
      return cursorColumn_ == kColumns;
  }
}

void ScreenBuffer::Write(std::uint8_t byte) {
  switch (byte) {
    case kBell:
      return;
    case kBackspace:
      if (cursorColumn_ > 1) {
        --cursorColumn_;
      }
      return;
    case kLineFeed:
      LineFeed();
      return;
    case kCarriageReturn:
      cursorColumn_ = 1;
      return;
    default:
      At(cursorColumn_, cursorRow_) = Cell{byte, textAttribute_};
      // The PC moves on as soon as the last column is written.
      if (cursorColumn_ < kColumns) {
        ++cursorColumn_;
      } else {
        // LineFeed leaves the column alone, so the wrap has to reset it.
        cursorColumn_ = 1;
        LineFeed();
      }
  }
}

std::size_t ScreenBuffer::WriteRun(std::string_view bytes) {
  // The last column is left to Write, which wraps. From column 78 there is room for two bytes and
  // the cursor stops at 80; from column 80 the result is 0, so a caller must then use Write to get
  // on.
  const std::size_t room = static_cast<std::size_t>(kColumns - cursorColumn_);
  const std::string_view run = bytes.substr(0, room);
  std::size_t count = 0;
  Cell* cell = &At(cursorColumn_, cursorRow_);
  for (const char c : run) {
    if (IsCursorControl(static_cast<std::uint8_t>(c))) {
      break;
    }
    *cell++ = Cell{static_cast<std::uint8_t>(c), textAttribute_};
    ++count;
  }
  cursorColumn_ += static_cast<int>(count);
  return count;
}

void ScreenBuffer::LineFeed() {
  if (cursorRow_ < kRows) {
    ++cursorRow_;
  } else {
    ScrollUp();
  }
}

void ScreenBuffer::ScrollUp() {
  auto rowTwo = cells_.begin() + kColumns;
  // The ranges overlap, which std::copy allows because the destination starts before the source.
  std::copy(rowTwo, cells_.end(), cells_.begin());
  std::fill(cells_.end() - kColumns, cells_.end(), Cell{' ', textAttribute_});
}

}  // namespace tavix
