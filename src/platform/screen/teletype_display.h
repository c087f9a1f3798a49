#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/screen/display.h"
#include "platform/screen/terminal_display.h"
#include "platform/text/glyph_table.h"

namespace tavix {

// Shows the console on a terminal that cannot place its cursor (TERM=dumb), as a glass teletype
// shows it: the console text as it is written, each byte as its glyph, with CR, LF and BS doing
// their own work, so typing echoes at once and an erase is BS, space, BS. It sends no escape
// sequence; what appears only in screen memory is left out, as in a transcript.
class TeletypeDisplay : public Display {
 public:
  explicit TeletypeDisplay(TerminalWriter write, GlyphTable glyphs = GlyphTable::Utf8());

  void Wrote(std::string_view bytes, std::uint8_t attribute) override;
  void WillScroll(const ScreenBuffer&) override {}
  void Cleared(const ScreenBuffer&) override {}
  void Show(const ScreenBuffer&) override {}
  void Flush() override;
  void Finish() override { Flush(); }
  void Bell() override;

 private:
  TerminalWriter write_;
  GlyphTable glyphs_;
  std::string out_;
};

}  // namespace tavix
