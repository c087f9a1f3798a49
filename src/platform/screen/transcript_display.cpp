#include "platform/screen/transcript_display.h"

#include <utility>

#include "platform/text/control_codes.h"

namespace tavix {

namespace {

// Byte 0 shows as a blank too.
bool IsBlank(char c) {
  return c == ' ' || c == '\0';
}
}  // namespace

TranscriptDisplay::TranscriptDisplay(TerminalWriter write, GlyphTable glyphs,
                                     std::string_view lineEnd)
    : write_(std::move(write)), glyphs_(std::move(glyphs)), lineEnd_(lineEnd) {}

void TranscriptDisplay::Wrote(std::string_view bytes, std::uint8_t /*attribute*/) {
  for (char c : bytes) {
    Put(static_cast<std::uint8_t>(c));
  }
}

void TranscriptDisplay::Put(std::uint8_t byte) {
  switch (byte) {
    case kBell:
      return;
    case kBackspace:
      if (column_ > 0) {
        --column_;
      }
      return;
    case kCarriageReturn:
      column_ = 0;
      return;
    case kLineFeed:
      // The column stays: on the PC a LF only moves down.
      EndLine();
      return;
    default:
      if (line_.size() <= column_) {
        line_.resize(column_ + 1, ' ');
      }
      line_[column_++] = static_cast<char>(byte);
  }
}

void TranscriptDisplay::EndLine() {
  AppendOpenLine();
  out_ += lineEnd_;
  line_.clear();
}

void TranscriptDisplay::AppendOpenLine() {
  std::size_t length = line_.size();
  while (length > 0 && IsBlank(line_[length - 1])) {
    --length;
  }
  for (std::size_t i = 0; i < length; ++i) {
    glyphs_.Append(static_cast<std::uint8_t>(line_[i]), out_);
  }
}

// Complete lines wait in the buffer for Flush: a transcript has no picture to bring up to date.
void TranscriptDisplay::Show(const ScreenBuffer& /*screen*/) {}

void TranscriptDisplay::Finish() {
  const std::size_t before = out_.size();
  AppendOpenLine();
  if (out_.size() != before) {
    out_ += lineEnd_;
  }
  line_.clear();
  Flush();
}

void TranscriptDisplay::Flush() {
  if (out_.empty()) {
    return;
  }
  write_(out_);
  out_.clear();
}

}  // namespace tavix
