#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>

#include "platform/files/io_error.h"

namespace tavix {

// Where a TextReader gets its bytes from: an open file, seen from its current position.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads up to `into.size()` bytes; `got` 0 means the physical end.
  virtual IoError Read(std::span<char> into, std::size_t& got) = 0;
  virtual IoError SeekToStart() = 0;
};

// The system's text reading rules over a buffered byte source: a line ends at CR, an LF right
// after that CR belongs to the line end, any other LF is a character, a Ctrl-Z ends the readable
// file, and reading at the end gives empty lines without an error.
class TextReader {
 public:
  static constexpr std::size_t kBufferSize = 64 * 1024;

  explicit TextReader(ByteSource& source, std::size_t bufferSize = kBufferSize);

  IoError ReadLine(std::size_t maxLength, std::string& line);
  // Passes `count` lines as ReadLine would, without keeping their text.
  IoError SkipLines(std::size_t count);
  IoError AtEnd(bool& atEnd);
  IoError Rewind();

 private:
  // A line start the reader has reached since the buffer was filled from the top of the file.
  struct Mark {
    std::size_t line = 0;
    std::size_t position = 0;
  };

  // Makes sure a byte is buffered unless the file has ended; `available` tells which.
  IoError Peek(bool& available);
  // Reads one line, keeping its first `maxLength` characters in `line` when there is one.
  IoError PassLine(std::size_t maxLength, std::string* line);
  // The offset of the next CR or Ctrl-Z in the buffer, or the buffer's length.
  std::size_t NextStop() const;
  IoError PassLineEnd();
  // Passes lines while they lie wholly in the buffer, counting them off `left`; called with a
  // line left to pass and a byte buffered.
  void SkipBufferedLines(std::size_t& left);
  // Counts lines just passed in the buffer towards the line number and the furthest mark.
  void PassedBuffered(std::size_t lines);

  ByteSource& source_;
  std::size_t bufferSize_;
  std::unique_ptr<char[]> buffer_;
  std::size_t length_ = 0;
  std::size_t position_ = 0;
  bool bufferHoldsStart_ = true;  // the buffer begins at the first byte of the file
  bool physicalEnd_ = false;      // the source has nothing after the buffer
  // While the buffer holds the start: the number of the line at position_, and the furthest
  // line start reached, so that reading line n again after a rewind need not count lines 0 to
  // n - 1 once more.
  std::size_t line_ = 0;
  Mark furthest_;
};

}  // namespace tavix
