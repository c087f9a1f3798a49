#pragma once

#include <cstddef>
#include <string>

#include "platform/files/file_system.h"
#include "platform/files/text_reader.h"

namespace tavix {

// A TextFile that reads through a TextReader over its own bytes. A platform's file supplies the
// byte transfer (ByteSource), the writing and the closing.
class BufferedTextFile : public TextFile, protected ByteSource {
 public:
  BufferedTextFile() : reader_(*this) {}
  BufferedTextFile(const BufferedTextFile&) = delete;
  BufferedTextFile& operator=(const BufferedTextFile&) = delete;

  IoError ReadLine(std::size_t maxLength, std::string& line) override {
    return reader_.ReadLine(maxLength, line);
  }
  IoError SkipLines(std::size_t count) override { return reader_.SkipLines(count); }
  IoError AtEnd(bool& atEnd) override { return reader_.AtEnd(atEnd); }
  IoError Rewind() override { return reader_.Rewind(); }

 private:
  TextReader reader_;
};

}  // namespace tavix
