/*
 * Carries a terminal's size in character cells, 80 x 25 unless set.
 */
#pragma once

namespace tavix {

struct TerminalSize {
  int columns = 80;
  int rows = 25;

  friend bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

}  // namespace tavix
