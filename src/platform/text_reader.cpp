/*
 * Cuts lines out of a buffer that is refilled only once all its bytes are consumed. Reading a line
 * and testing for the end both go through Peek, which leaves a byte at position_ whenever it
 * reports one. A Ctrl-Z is never consumed, so it keeps ending the file until a rewind.
 */
#include "platform/text_reader.h"

#include <algorithm>

namespace tavix {

namespace {
constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
constexpr char kCtrlZ = 26;
}  // namespace

TextReader::TextReader(ByteSource& source, std::size_t bufferSize)
    : source_(source), buffer_(bufferSize) {}

IoError TextReader::Peek(bool& available) {
  available = position_ < length_;
  if (available || physicalEnd_) {
    return io_error::kNone;
  }
  std::size_t got = 0;
  if (IoError error = source_.Read(buffer_, got); error != io_error::kNone) {
    return error;
  }
  if (got == 0) {
    // Keep what the buffer holds: a rewind can then start over without reading again.
    physicalEnd_ = true;
    return io_error::kNone;
  }
  // Stays true for the first fill only, while length_ is still 0; a later fill overwrites the
  // start of the file, and Rewind then has to seek.
  bufferHoldsStart_ = bufferHoldsStart_ && length_ == 0;
  length_ = got;
  position_ = 0;
  available = true;
  return io_error::kNone;
}

IoError TextReader::ReadLine(std::size_t maxLength, std::string& line) {
  line.clear();
  for (;;) {
    bool available = false;
    if (IoError error = Peek(available); error != io_error::kNone || !available) {
      return error;
    }
    const char* chunk = buffer_.data() + position_;
    const std::size_t size = length_ - position_;
    std::size_t taken = 0;
    while (taken < size && chunk[taken] != kCarriageReturn && chunk[taken] != kCtrlZ) {
      ++taken;
    }
    // Characters beyond maxLength are dropped, not kept for the next call: with a limit of 3,
    // "abcde" gives "abc" and the next line starts after the CR.
    if (line.size() < maxLength) {
      line.append(chunk, std::min(taken, maxLength - line.size()));
    }
    position_ += taken;
    if (taken == size) {
      continue;
    }
    if (chunk[taken] == kCtrlZ) {
      return io_error::kNone;  // stays in front of the Ctrl-Z for good
    }
    ++position_;  // the CR
    // The LF may be the first byte of the next fill, so the buffer is read afresh here and not
    // through chunk.
    if (IoError error = Peek(available); error != io_error::kNone) {
      return error;
    }
    if (available && buffer_[position_] == kLineFeed) {
      ++position_;
    }
    return io_error::kNone;
  }
}

IoError TextReader::AtEnd(bool& atEnd) {
  bool available = false;
  IoError error = Peek(available);
  // A failed read leaves available false, so atEnd is true alongside the error.
  atEnd = !available || buffer_[position_] == kCtrlZ;
  return error;
}

IoError TextReader::Rewind() {
  position_ = 0;
  if (bufferHoldsStart_) {
    return io_error::kNone;
  }
  length_ = 0;
  bufferHoldsStart_ = true;
  physicalEnd_ = false;
  return source_.SeekToStart();
}

}  // namespace tavix
