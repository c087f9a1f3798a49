#include "platform/files/text_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace tavix {
namespace {

// An in-memory file that counts how often it is read and sought.
class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::string bytes) : bytes_(std::move(bytes)) {}

  IoError Read(std::span<char> into, std::size_t& got) override {
    ++reads;
    got = std::min(into.size(), bytes_.size() - offset_);
    std::memcpy(into.data(), bytes_.data() + offset_, got);
    offset_ += got;
    return IoError::kNone;
  }
  IoError SeekToStart() override {
    ++seeks;
    offset_ = 0;
    return IoError::kNone;
  }

  int reads = 0;
  int seeks = 0;

 private:
  std::string bytes_;
  std::size_t offset_ = 0;
};

// Line n the slow way: n + 1 reads from the top.
std::string ReadNth(TextReader& reader, std::size_t n, std::size_t maxLength) {
  std::string line;
  EXPECT_EQ(reader.Rewind(), IoError::kNone);
  for (std::size_t i = 0; i <= n; ++i) {
    EXPECT_EQ(reader.ReadLine(maxLength, line), IoError::kNone);
  }
  return line;
}

std::string SkipToNth(TextReader& reader, std::size_t n, std::size_t maxLength) {
  std::string line;
  EXPECT_EQ(reader.Rewind(), IoError::kNone);
  EXPECT_EQ(reader.SkipLines(n), IoError::kNone);
  EXPECT_EQ(reader.ReadLine(maxLength, line), IoError::kNone);
  return line;
}

// Lines of 1 to 7 characters with CR LF ends.
std::string ManyLines(std::size_t count) {
  std::string bytes;
  for (std::size_t i = 0; i < count; ++i) {
    bytes += std::string(1 + i % 7, static_cast<char>('a' + i % 26)) + "\r\n";
  }
  return bytes;
}

// Skipping must pass exactly the lines that reading would, whatever the line ends, Ctrl-Z and
// chunk edges; lines are visited in an order that jumps forwards and back after rewinds.
TEST(TextReaderTest, SkippingLinesLandsWhereReadingThemWould) {
  const std::vector<std::string> files = {
      "",
      "one line, no end",
      "a\r\nb\r\nc\r\n",
      "a\rb\rc",
      "A\r\n\nB\r\n",         // an LF after the line end starts the next line
      "only\nline\nfeeds\n",  // one single line
      "a\r\nb\r\n\x1a"
      "c\r\nd\r\n",          // nothing after the Ctrl-Z
      "\r\n\r\n\r\r\n\n\r",  // empty lines of every kind
      "long line of many words\r\nx\r\n\r\nthe last one without an end",
      "abcdefg\r\nabcdefgh\r\nabcdefghi\r\n\x1a",
      // Longer than the blocks lines are counted in: line ends split across a block's edge,
      // a Ctrl-Z deep inside, an LF after a CR at the start of a block.
      ManyLines(40),
      std::string(63, 'x') + "\r\n" + ManyLines(30),
      std::string(64, 'x') + "\r\n" + std::string(62, 'y') + "\r\n\n" + ManyLines(20),
      ManyLines(25) + "\x1a" + ManyLines(25),
      ManyLines(12) + "no end" + std::string(100, 'z') + "\x1a\r\n" + ManyLines(5),
  };
  const std::vector<std::size_t> bufferSizes = {1, 2, 3, 7, 8, 9, 64, 100, 64 * 1024};
  const std::vector<std::size_t> order = {3,  0, 5,  1,  2,  9,  4,  12, 7, 6,
                                          30, 8, 11, 10, 44, 26, 25, 70, 24};
  for (const std::string& bytes : files) {
    for (std::size_t bufferSize : bufferSizes) {
      MemorySource slowSource(bytes);
      MemorySource fastSource(bytes);
      TextReader slow(slowSource, bufferSize);
      TextReader fast(fastSource, bufferSize);
      for (std::size_t n : order) {
        SCOPED_TRACE("file \"" + bytes + "\", buffer " + std::to_string(bufferSize) + ", line " +
                     std::to_string(n));
        ASSERT_EQ(SkipToNth(fast, n, 5), ReadNth(slow, n, 5));
        // And the reader goes on from the right place.
        std::string slowNext;
        std::string fastNext;
        ASSERT_EQ(slow.ReadLine(80, slowNext), IoError::kNone);
        ASSERT_EQ(fast.ReadLine(80, fastNext), IoError::kNone);
        ASSERT_EQ(fastNext, slowNext);
      }
    }
  }
}

TEST(TextReaderTest, AFileInTheBufferIsReadOnceHoweverOftenItIsRewound) {
  std::string bytes;
  for (int i = 0; i < 999 * 6; ++i) {
    bytes += "line " + std::to_string(i) + "\r\n";
  }
  MemorySource source(bytes);
  TextReader reader(source);
  EXPECT_EQ(SkipToNth(reader, 5000, 80), "line 5000");
  EXPECT_EQ(SkipToNth(reader, 17, 80), "line 17");
  EXPECT_EQ(SkipToNth(reader, 5993, 80), "line 5993");
  EXPECT_EQ(SkipToNth(reader, 6000, 80), "");
  // The first read fills the buffer, the second finds the end; rewinds cost none.
  EXPECT_EQ(source.reads, 2);
}

// A rewind from beyond the first buffer has to go back to the file's start; the buffer it fills
// there holds the start again, so the next rewind to a line in it costs nothing.
TEST(TextReaderTest, AfterARewindThatSoughtTheStartTheBufferServesTheNextRewind) {
  const std::string bytes = ManyLines(40);
  MemorySource source(bytes);
  TextReader reader(source, 64);
  EXPECT_EQ(SkipToNth(reader, 30, 80), "eee");
  EXPECT_EQ(SkipToNth(reader, 2, 80), "ccc");
  ASSERT_EQ(source.seeks, 1);
  const int reads = source.reads;
  EXPECT_EQ(SkipToNth(reader, 3, 80), "dddd");
  EXPECT_EQ(ReadNth(reader, 1, 80), "bb");
  EXPECT_EQ(source.reads, reads);
  EXPECT_EQ(source.seeks, 1);
}

}  // namespace
}  // namespace tavix
