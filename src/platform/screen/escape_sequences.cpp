/*
 * Builds the control sequences that depend on numbers or on what the terminal can do, leaving out
 * what it does not need.
 */
#include "platform/screen/escape_sequences.h"

namespace tavix {

std::string Csi(int count, char final) {
  std::string sequence(kCsi);
  if (count != 1) {
    sequence += std::to_string(count);
  }
  sequence += final;
  return sequence;
}

std::string CursorPosition(int column, int row) {
  std::string sequence(kCsi);
  // The row is written whenever the column is: column 5, row 1 gives ESC [1;5H, while column 1,
  // row 5 gives ESC [5H.
  if (row != 1 || column != 1) {
    sequence += std::to_string(row);
  }
  if (column != 1) {
    sequence += kParameterSeparator;
    sequence += std::to_string(column);
  }
  sequence += 'H';
  return sequence;
}

std::string ShellModesFor(const TerminalCapabilities& capabilities) {
  std::string modes(kSgrReset);
  if (capabilities.controlsAutowrap) {
    modes += kAutowrapOn;
  }
  if (capabilities.showsCursor) {
    modes += kCursorShown;
  }
  return modes;
}

}  // namespace tavix
