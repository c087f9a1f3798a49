#include "platform/files/text_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

namespace tavix {

namespace {
constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
constexpr char kCtrlZ = 26;

constexpr std::size_t kBlock = 64;

struct BlockCount {
  std::size_t carriageReturns = 0;
  bool ctrlZ = false;
};

// A fixed length and no early exit, so that the compiler makes vector compares of it: the scan
// over a large file's thousands of short lines then costs a few instructions per block.
// Byte-wide sums (a block has at most 64 CRs) keep every lane of the vectors busy.
BlockCount CountBlock(const char* block) {
  std::uint8_t carriageReturns = 0;
  std::uint8_t ctrlZ = 0;
  for (std::size_t i = 0; i < kBlock; ++i) {
    carriageReturns = static_cast<std::uint8_t>(carriageReturns + (block[i] == kCarriageReturn));
    ctrlZ = static_cast<std::uint8_t>(ctrlZ | (block[i] == kCtrlZ));
  }
  return BlockCount{carriageReturns, ctrlZ != 0};
}

// The offset of the n-th CR (n from 1) in `bytes`, if it holds that many before any Ctrl-Z.
std::optional<std::size_t> FindNthCarriageReturn(std::span<const char> bytes, std::size_t n) {
  std::size_t offset = 0;
  for (; offset + kBlock <= bytes.size(); offset += kBlock) {
    const BlockCount block = CountBlock(bytes.data() + offset);
    if (block.ctrlZ || block.carriageReturns >= n) {
      break;
    }
    n -= block.carriageReturns;
  }
  for (; offset < bytes.size() && bytes[offset] != kCtrlZ; ++offset) {
    if (bytes[offset] == kCarriageReturn && --n == 0) {
      return offset;
    }
  }
  return std::nullopt;
}

// The offset of the first `byte` in data[from, to), or `to`.
std::size_t Find(const char* data, std::size_t from, std::size_t to, char byte) {
  const void* found = std::memchr(data + from, byte, to - from);
  return found == nullptr ? to : static_cast<std::size_t>(static_cast<const char*>(found) - data);
}
}  // namespace

TextReader::TextReader(ByteSource& source, std::size_t bufferSize)
    : source_(source), bufferSize_(bufferSize) {}

IoError TextReader::Peek(bool& available) {
  available = position_ < length_;
  if (available || physicalEnd_) {
    return IoError::kNone;
  }
  if (!buffer_) {
    // Only now: a file opened just to see that it opens is never read.
    buffer_ = std::make_unique_for_overwrite<char[]>(bufferSize_);
  }
  std::size_t got = 0;
  if (IoError error = source_.Read(std::span<char>(buffer_.get(), bufferSize_), got);
      error != IoError::kNone) {
    return error;
  }
  if (got == 0) {
    // Keep what the buffer holds: a rewind can then start over without reading again.
    physicalEnd_ = true;
    return IoError::kNone;
  }
  bufferHoldsStart_ = bufferHoldsStart_ && length_ == 0;
  length_ = got;
  position_ = 0;
  available = true;
  return IoError::kNone;
}

// A Ctrl-Z matters only where the reading gets to, so it is looked for in this line alone.
std::size_t TextReader::NextStop() const {
  const std::size_t carriageReturn = Find(buffer_.get(), position_, length_, kCarriageReturn);
  return Find(buffer_.get(), position_, carriageReturn, kCtrlZ);
}

IoError TextReader::PassLine(std::size_t maxLength, std::string* line) {
  for (;;) {
    bool available = false;
    if (IoError error = Peek(available); error != IoError::kNone || !available) {
      return error;
    }
    const std::size_t stop = NextStop();
    if (line != nullptr && line->size() < maxLength) {
      line->append(buffer_.get() + position_, std::min(stop - position_, maxLength - line->size()));
    }
    position_ = stop;
    if (stop == length_) {
      continue;
    }
    if (buffer_[stop] == kCtrlZ) {
      return IoError::kNone;  // stays in front of the Ctrl-Z for good
    }
    return PassLineEnd();
  }
}

IoError TextReader::PassLineEnd() {
  ++position_;  // the CR
  bool available = false;
  if (IoError error = Peek(available); error != IoError::kNone) {
    return error;
  }
  if (available && buffer_[position_] == kLineFeed) {
    ++position_;
  }
  if (bufferHoldsStart_) {
    ++line_;
    if (line_ > furthest_.line) {
      furthest_ = Mark{line_, position_};
    }
  }
  return IoError::kNone;
}

IoError TextReader::ReadLine(std::size_t maxLength, std::string& line) {
  line.clear();
  return PassLine(maxLength, &line);
}

IoError TextReader::SkipLines(std::size_t count) {
  std::size_t left = count;
  if (bufferHoldsStart_ && furthest_.line > line_ && furthest_.line - line_ <= left) {
    left -= furthest_.line - line_;
    line_ = furthest_.line;
    position_ = furthest_.position;
  }
  while (left > 0) {
    bool atEnd = false;
    if (IoError error = AtEnd(atEnd); error != IoError::kNone || atEnd) {
      return error;  // every further line is empty
    }
    SkipBufferedLines(left);
    if (left == 0) {
      break;
    }
    // One line at the buffer's edge or before a Ctrl-Z, the careful way.
    if (IoError error = PassLine(0, nullptr); error != IoError::kNone) {
      return error;
    }
    --left;
  }
  return IoError::kNone;
}

void TextReader::SkipBufferedLines(std::size_t& left) {
  const char* data = buffer_.get();
  const std::optional<std::size_t> last =
      FindNthCarriageReturn(std::span<const char>(data + position_, length_ - position_), left);
  if (last && position_ + *last + 1 < length_) {
    const std::size_t next = position_ + *last + 1;
    position_ = next + (data[next] == kLineFeed ? 1 : 0);
    PassedBuffered(left);
    left = 0;
    return;
  }
  // Fewer lines than asked, or the last one at the buffer's edge: line by line, as far as safe.
  std::size_t passed = 0;
  while (passed < left && position_ < length_) {
    const std::size_t cr = Find(data, position_, length_, kCarriageReturn);
    // A line that holds a Ctrl-Z, a line that goes on in the next chunk and a line end at the
    // buffer's last byte (an LF may follow in the next chunk) are left to PassLine.
    if (cr + 1 >= length_ || Find(data, position_, cr, kCtrlZ) != cr) {
      break;
    }
    position_ = cr + 1 + (data[cr + 1] == kLineFeed ? 1 : 0);
    ++passed;
  }
  left -= passed;
  PassedBuffered(passed);
}

void TextReader::PassedBuffered(std::size_t lines) {
  if (bufferHoldsStart_) {
    line_ += lines;
    if (line_ > furthest_.line) {
      furthest_ = Mark{line_, position_};
    }
  }
}

IoError TextReader::AtEnd(bool& atEnd) {
  bool available = false;
  IoError error = Peek(available);
  atEnd = !available || buffer_[position_] == kCtrlZ;
  return error;
}

IoError TextReader::Rewind() {
  position_ = 0;
  line_ = 0;
  if (bufferHoldsStart_) {
    return IoError::kNone;
  }
  length_ = 0;
  bufferHoldsStart_ = true;
  physicalEnd_ = false;
  furthest_ = Mark{};
  return source_.SeekToStart();
}

}  // namespace tavix
