#pragma once

namespace tavix {

// What the terminal can do beyond plain text, as far as the display cares. The defaults are an
// ANSI terminal's, for a terminal the system does not describe.
struct TerminalCapabilities {
  // Cursor addressing: without it the console goes out as a plain transcript.
  bool addressesCursor = true;
  // REP (ECMA-48 repeat): without it, runs of blanks are written out.
  bool repeatsCharacters = true;
  // Bright colours of their own (16 colours); else bright foregrounds are bold.
  bool brightColours = true;
  // Erases in the current background (terminfo `bce`): a row scrolled in is already blank in
  // the colours set at the line feed. Off where the system does not say so.
  bool erasesInCurrentColours = false;

  friend bool operator==(const TerminalCapabilities&, const TerminalCapabilities&) = default;
};

}  // namespace tavix
