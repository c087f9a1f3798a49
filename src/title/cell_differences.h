#pragma once

// Test helper: compares runs of screen cells and names the cells that differ, so a failed check
// of a whole screen reads as a few cells rather than a dump of two thousand.

#include <cstddef>
#include <functional>
#include <span>
#include <sstream>
#include <string>

#include "platform/screen/screen_buffer.h"

namespace tavix {

inline std::string DescribeCell(const Cell& cell) {
  std::ostringstream text;
  text << "byte " << int{cell.character} << " attribute 0x" << std::hex << int{cell.attribute};
  return text.str();
}

// "" when the runs agree cell by cell under `same`; else the first few differences, with the
// column and row each cell has when the runs are screen memory.
template <typename Same = std::equal_to<Cell>>
std::string CellDifferences(std::span<const Cell> actual, std::span<const Cell> expected,
                            Same same = {}) {
  constexpr int kShown = 5;
  std::ostringstream text;
  if (actual.size() != expected.size()) {
    text << actual.size() << " cells, expected " << expected.size() << "; ";
  }
  int shown = 0;
  for (std::size_t i = 0; i < actual.size() && i < expected.size() && shown < kShown; ++i) {
    if (!same(actual[i], expected[i])) {
      text << "column " << i % ScreenBuffer::kColumns + 1 << " row "
           << i / ScreenBuffer::kColumns + 1 << ": " << DescribeCell(actual[i]) << ", expected "
           << DescribeCell(expected[i]) << "; ";
      ++shown;
    }
  }
  return text.str();
}

}  // namespace tavix
