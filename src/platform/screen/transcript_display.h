#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/screen/display.h"
#include "platform/screen/terminal_display.h"
#include "platform/text/glyph_table.h"

namespace tavix {

// Shows the console when the output is not a terminal: the console text as plain lines (UTF-8, or
// the charset the glyphs are in), with no escape sequences. It follows the text stream the way the
// PC cursor does, so a line edited with BS shows only its final text; what appears only in screen
// memory is left out.
class TranscriptDisplay : public Display {
 public:
  // `glyphs` as the reader's charset has them; `lineEnd` CR LF for a terminal, whose output
  // modes are raw.
  explicit TranscriptDisplay(TerminalWriter write, GlyphTable glyphs = GlyphTable::Utf8(),
                             std::string_view lineEnd = "\n");

  void Wrote(std::string_view bytes, std::uint8_t attribute) override;
  void WillScroll(const ScreenBuffer&) override {}
  void Cleared(const ScreenBuffer&) override {}
  void Show(const ScreenBuffer& screen) override;
  void Flush() override;
  // Writes out the line still open too.
  void Finish() override;
  void Bell() override {}

 private:
  void Put(std::uint8_t byte);
  // Plain text (no BEL, BS, LF or CR) at the column, over what the line has there.
  void PutText(std::string_view text);
  void EndLine();
  void AppendOpenLine();

  TerminalWriter write_;
  GlyphTable glyphs_;
  std::string lineEnd_;
  // The open line as code page 437 bytes, and the column the next byte goes to (from 0).
  std::string line_;
  std::size_t column_ = 0;
  std::string out_;
};

}  // namespace tavix
