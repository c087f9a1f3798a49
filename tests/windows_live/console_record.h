#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tavix {

// One picture of the console's window as the console driver recorded it: each row's characters
// and each cell's attribute.
struct ConsoleSnapshot {
  std::vector<std::u32string> rows;
  std::vector<std::vector<std::uint8_t>> attributes;

  // The first row that holds `text`, counted from 0; -1 when none does.
  int RowWith(std::u32string_view text) const;
  bool RowIsBlank(int row) const;
};

// Every snapshot the driver has finished writing to a record, in the order it took them.
std::vector<ConsoleSnapshot> ReadConsoleRecord(const std::filesystem::path& record);

}  // namespace tavix
