#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "platform/io_error.h"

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
  IoError AtEnd(bool& atEnd);
  IoError Rewind();

 private:
  // Makes sure a byte is buffered unless the file has ended; `available` tells which.
  IoError Peek(bool& available);

  ByteSource& source_;
  std::vector<char> buffer_;
  std::size_t length_ = 0;
  std::size_t position_ = 0;
  bool bufferHoldsStart_ = true;  // the buffer begins at the first byte of the file
  bool physicalEnd_ = false;      // the source has nothing after the buffer
};

}  // namespace tavix
