#pragma once

namespace tavix {

// What the terminal can do beyond plain text, as far as the display cares, from its terminfo
// entry. Each missing capability has its fallback where the display would use it. The defaults
// are everything the display can use; ConservativeAnsi is for a terminal nothing describes.
struct TerminalCapabilities {
  // Cursor addressing: without it the console goes out as on a teletype.
  bool addressesCursor = true;
  // REP (ECMA-48 repeat): without it, runs of blanks are written out.
  bool repeatsCharacters = true;
  // Bright colours of their own (16 colours); else bright foregrounds are bold.
  bool brightColours = true;
  // Colours at all (8 or more): without them only bold and blink show the attributes.
  bool colours = true;
  // Bold and blinking text; without them the attribute shows without it.
  bool bold = true;
  bool blink = true;
  // IL (insert line): without it, a window moved down is painted again instead of scrolled.
  bool insertsLines = true;
  // CHA (cursor to a column): without it, the cursor moves relative to where it is.
  bool movesToColumn = true;
  // DECTCEM (cursor shown): without it the display never asks for the cursor.
  bool showsCursor = true;
  // DECAWM (autowrap off and on): without it autowrap stays on, so the cursor is not known
  // after a glyph in the last column.
  bool controlsAutowrap = true;
  // With autowrap on, a glyph in the last column leaves the cursor there until the next glyph
  // (xenl). Without it, the bottom right cell is never written, since that would scroll.
  bool delaysWrap = true;
  // Erases in the current background (terminfo `bce`): a row scrolled in is already blank in
  // the colours set at the line feed. Off where the system does not say so.
  bool erasesInCurrentColours = false;

  // ANSI X3.64 and no more: what a terminal of unknown type most likely understands.
  static constexpr TerminalCapabilities ConservativeAnsi() {
    return {.addressesCursor = true,
            .repeatsCharacters = false,
            .brightColours = false,
            .colours = true,
            .bold = true,
            .blink = true,
            .insertsLines = true,
            .movesToColumn = true,
            .showsCursor = false,
            .controlsAutowrap = false,
            .delaysWrap = false};
  }

  friend bool operator==(const TerminalCapabilities&, const TerminalCapabilities&) = default;
};

}  // namespace tavix
