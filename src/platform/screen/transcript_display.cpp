#include "platform/screen/transcript_display.h"

#include <algorithm>
#include <utility>

#include "platform/text/control_codes.h"

namespace tavix {

namespace {

// Byte 0 shows as a blank too.
bool IsBlank(char c) {
  return c == ' ' || c == '\0';
}

// The bytes that do more than store a character: BEL, BS, LF, CR.
constexpr std::string_view kMovingBytes("\a\b\n\r", 4);
}  // namespace

TranscriptDisplay::TranscriptDisplay(TerminalWriter write, GlyphTable glyphs,
                                     std::string_view lineEnd)
    : write_(std::move(write)), glyphs_(std::move(glyphs)), lineEnd_(lineEnd) {}

void TranscriptDisplay::Wrote(std::string_view bytes, std::uint8_t /*attribute*/) {
  while (!bytes.empty()) {
    // Plain text goes into the line as one piece.
    const std::size_t plain = std::min(bytes.find_first_of(kMovingBytes), bytes.size());
    if (plain > 0) {
      PutText(bytes.substr(0, plain));
      bytes.remove_prefix(plain);
      continue;
    }
    Put(static_cast<std::uint8_t>(bytes.front()));
    bytes.remove_prefix(1);
  }
}

void TranscriptDisplay::PutText(std::string_view text) {
  if (line_.size() < column_ + text.size()) {
    line_.resize(column_ + text.size(), ' ');
  }
  line_.replace(column_, text.size(), text);
  column_ += text.size();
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
