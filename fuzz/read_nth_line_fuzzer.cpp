// The line reader under ReadNthLine, checked against a plain reading of the same bytes: any
// input, any line number, any field length, any buffer size that makes refills fall anywhere.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "config/site_config_file.h"
#include "platform/files/text_reader.h"
#include "platform/run_ended.h"
#include "routines/check_io.h"

namespace tavix {
namespace {

constexpr char kCarriageReturn = 13;
constexpr char kLineFeed = 10;
constexpr char kCtrlZ = 26;

class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
  IoError Read(std::span<char> into, std::size_t& got) override {
    got = std::min(into.size(), bytes_.size() - position_);
    std::memcpy(into.data(), bytes_.data() + position_, got);
    position_ += got;
    return IoError::kNone;
  }
  IoError SeekToStart() override {
    position_ = 0;
    return IoError::kNone;
  }

 private:
  std::string_view bytes_;
  std::size_t position_ = 0;
};

class MemoryFile : public TextFile {
 public:
  MemoryFile(std::string_view bytes, std::size_t bufferSize)
      : source_(bytes), reader_(source_, bufferSize) {}
  IoError ReadLine(std::size_t maxLength, std::string& line) override {
    return reader_.ReadLine(maxLength, line);
  }
  IoError SkipLines(std::size_t count) override { return reader_.SkipLines(count); }
  IoError AtEnd(bool& atEnd) override { return reader_.AtEnd(atEnd); }
  IoError Rewind() override { return reader_.Rewind(); }
  IoError Write(std::string_view) override { return IoError::kAccessDenied; }
  IoError Close() override { return IoError::kNone; }

 private:
  MemorySource source_;
  TextReader reader_;
};

// Line `number` (from 0) under the text rules, cut to `maxLength`.
std::string ExpectedLine(std::string_view bytes, int number, std::size_t maxLength) {
  std::string_view rest = bytes.substr(0, std::min(bytes.find(kCtrlZ), bytes.size()));
  std::string line;
  for (int n = 0; n <= number; ++n) {
    const std::size_t lineEnd = rest.find(kCarriageReturn);
    line = std::string(rest.substr(0, std::min(lineEnd, maxLength)));
    if (lineEnd == std::string_view::npos) {
      rest = {};
      continue;
    }
    rest.remove_prefix(lineEnd + 1);
    if (!rest.empty() && rest.front() == kLineFeed) {
      rest.remove_prefix(1);
    }
  }
  return line;
}

}  // namespace
}  // namespace tavix

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavix;
  if (size < 4) {
    return 0;
  }
  const std::size_t bufferSize = 1 + data[0] % 64;
  const std::size_t maxLength = data[1];
  const std::string_view bytes(reinterpret_cast<const char*>(data + 4), size - 4);
  MemoryFile file(bytes, bufferSize);
  // Several reads of one open file, in an order the input picks, as ReadCdEntry does.
  const int numbers[] = {data[2] % 32, data[3] % 32, data[2] % 32 + 1, 0};
  for (const int number : numbers) {
    try {
      const std::string line = ReadNthLine(file, number, maxLength, GuardedPlace{0});
      if (line != ExpectedLine(bytes, number, maxLength)) {
        std::abort();
      }
    } catch (const RunEnded&) {
      std::abort();  // reading memory never fails
    }
  }
  return 0;
}
