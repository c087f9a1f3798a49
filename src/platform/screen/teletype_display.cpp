/*
 * Gathers console text and bells in out_ in the order they arrive, and hands them to the writer as
 * one piece on Flush.
 */
#include "platform/screen/teletype_display.h"

#include <utility>

#include "platform/text/control_codes.h"

namespace tavix {

TeletypeDisplay::TeletypeDisplay(TerminalWriter write, GlyphTable glyphs)
    : write_(std::move(write)), glyphs_(std::move(glyphs)) {}

void TeletypeDisplay::Wrote(std::string_view bytes, std::uint8_t /*attribute*/) {
  for (const char c : bytes) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte == kBackspace || byte == kCarriageReturn || byte == kLineFeed) {
      out_.push_back(c);
    } else if (byte != kBell) {  // Bell() rings it
      glyphs_.Append(byte, out_);
    }
  }
}

void TeletypeDisplay::Bell() {
  out_.push_back(static_cast<char>(kBell));
}

void TeletypeDisplay::Flush() {
  if (out_.empty()) {
    return;
  }
  // The writer is given out_ itself, so it is emptied only after the call.
  write_(out_);
  out_.clear();
}

}  // namespace tavix
