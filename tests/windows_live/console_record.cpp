/*
 * Turns the bytes of a console record into snapshots whose rows can be searched. The reader cuts
 * the file after its last end mark, splits it into lines and hands the part before the tab to the
 * text decoder and the part after it to the hex decoder. A row's text and its attributes therefore
 * share one index in the two lists.
 */
#include "console_record.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace tavix {

namespace {

// The record's rows are UTF-8 from the console's UTF-16 cells, one character a cell.
std::u32string DecodeUtf8(const std::string& bytes) {
  std::u32string text;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // The mask keeps the lead byte's payload bits. For E2 94 80 the length is 3 and the mask 0x0F,
    // leaving 2; the two following bytes add six bits each, giving U+2500.
    char32_t character = length == 1 ? lead : lead & (0x3Fu >> (length - 1));
    for (std::size_t k = 1; k < length && i + k < bytes.size(); ++k) {
      character = (character << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3Fu);
    }
    text.push_back(character);
    i += length;
  }
  return text;
}

std::vector<std::uint8_t> DecodeHex(const std::string& hex) {
  std::vector<std::uint8_t> bytes;
  // Two digits make one cell's attribute: "1F07" gives 0x1F and 0x07. An odd last digit is
  // dropped.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<std::uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
  }
  return bytes;
}

}  // namespace

// Returns the topmost matching row, counted from 0, or -1 when no row holds the text.
int ConsoleSnapshot::RowWith(std::u32string_view text) const {
  for (std::size_t row = 0; row < rows.size(); ++row) {
    if (rows[row].find(text) != std::u32string::npos) {
      return static_cast<int>(row);
    }
  }
  return -1;
}

// The row must exist, so a -1 from RowWith must not be passed in. An empty row counts as blank.
bool ConsoleSnapshot::RowIsBlank(int row) const {
  return rows[static_cast<std::size_t>(row)].find_first_not_of(U' ') == std::u32string::npos;
}

std::vector<ConsoleSnapshot> ReadConsoleRecord(const std::filesystem::path& record) {
  std::ifstream file(record, std::ios::binary);
  if (!file) {
    throw std::runtime_error("no console record at " + record.string());
  }
  std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  // The driver may be writing a snapshot right now: only those it has ended count.
  const std::size_t end = bytes.rfind("--\n");
  // The 3 keeps the end mark itself. Row lines end in hex digits, so the mark cannot match inside
  // one; with no mark at all, no snapshot is returned.
  bytes.resize(end == std::string::npos ? 0 : end + 3);
  std::istringstream in(bytes);
  // One snapshot is open from the start and each "--" opens another, so two marks make three, the
  // last of them unfilled.
  std::vector<ConsoleSnapshot> snapshots(1);
  for (std::string line; std::getline(in, line);) {
    if (line == "--") {
      snapshots.emplace_back();
      continue;
    }
    // The last tab is the separator, since the hex digits after it hold none even if a cell's text
    // does.
    const std::size_t tab = line.rfind('\t');
    if (tab == std::string::npos) {
      throw std::runtime_error("a console record line without attributes: " + line);
    }
    snapshots.back().rows.push_back(DecodeUtf8(line.substr(0, tab)));
    snapshots.back().attributes.push_back(DecodeHex(line.substr(tab + 1)));
  }
  snapshots.pop_back();  // after the last "--"
  return snapshots;
}

}  // namespace tavix
