#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace tavix {

// One character cell: a code page 437 byte and its attribute (bits 0-3 foreground, bits 4-6
// background, bit 7 blink).
struct Cell {
  std::uint8_t character = ' ';
  std::uint8_t attribute = 0x07;

  friend bool operator==(const Cell&, const Cell&) = default;
};

// The PC text screen as a value: 80 x 25 cells, the cursor and the two colour attributes. Every
// console operation is defined here on the model, so it can be checked without a terminal;
// devices only show what the model holds. Columns and rows count from 1.
class ScreenBuffer {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;

  // A terminal cell cannot be read back, so the normal colours are light grey on black.
  explicit ScreenBuffer(std::uint8_t normalAttribute = 0x07);

  const Cell& At(int column, int row) const { return cells_[Index(column, row)]; }
  Cell& At(int column, int row) { return cells_[Index(column, row)]; }
  // The cells row by row from the top-left, as screen memory lays them out.
  std::span<Cell> Cells() { return cells_; }
  std::span<const Cell> Cells() const { return cells_; }

  int CursorColumn() const { return cursorColumn_; }
  int CursorRow() const { return cursorRow_; }
  std::uint8_t TextAttribute() const { return textAttribute_; }
  std::uint8_t NormalAttribute() const { return normalAttribute_; }

  void ClearScreen();
  void SetForeground(std::uint8_t colour);
  void RestoreNormalColours() { textAttribute_ = normalAttribute_; }
  // Does nothing when the cell lies outside the screen.
  void MoveCursor(int column, int row);
  // Writing this byte now would scroll the screen (before anything else changes).
  bool WriteScrolls(std::uint8_t byte) const;
  // One byte of console output: BS, LF and CR move the cursor, BEL changes nothing here, every
  // other byte is stored at the cursor in the text attribute.
  void Write(std::uint8_t byte);
  // Stores the plain bytes that start `bytes` (none of BEL, BS, LF, CR) as Write would, as far
  // as they stay before the last column, which wraps; returns how many it took.
  std::size_t WriteRun(std::string_view bytes);

  friend bool operator==(const ScreenBuffer&, const ScreenBuffer&) = default;

 private:
  static std::size_t Index(int column, int row) {
    return static_cast<std::size_t>((row - 1) * kColumns + (column - 1));
  }
  void LineFeed();
  void ScrollUp();

  std::array<Cell, kColumns * kRows> cells_;
  int cursorColumn_ = 1;
  int cursorRow_ = 1;
  std::uint8_t textAttribute_;
  std::uint8_t normalAttribute_;
};

// The attribute that SetForeground gives: values of 16 and more keep their low four bits and
// blink; the background always stays.
std::uint8_t ForegroundAttribute(std::uint8_t textAttribute, std::uint8_t colour);

}  // namespace tavix
