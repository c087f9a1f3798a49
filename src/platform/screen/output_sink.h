#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace tavix {

// Writes all the bytes to the terminal.
using TerminalWriter = std::function<void(std::string_view)>;

// Where the terminal display's output goes: each console operation's bytes are sent soon, and
// a flush (before a key is awaited, a tone, the end) sends everything now, in one write.
class OutputSink {
 public:
  virtual ~OutputSink() = default;

  // Sends the bytes with what is held, at the latest once the oldest held bytes are due.
  virtual void SendSoon(std::string_view bytes) = 0;
  // Sends what is held and the bytes now, in one write; nothing when both are empty.
  virtual void SendNow(std::string_view bytes) = 0;
};

// A sink that sends nothing before it is told to: a prompt written piece by piece goes out in
// one write at the flush.
class PlainWriter : public OutputSink {
 public:
  explicit PlainWriter(TerminalWriter write) : write_(std::move(write)) {}

  void SendSoon(std::string_view bytes) override {
    held_ += bytes;
    // A runaway text stream with no flush in sight goes out in pieces.
    if (held_.size() >= kMostHeld) {
      SendNow({});
    }
  }
  void SendNow(std::string_view bytes) override {
    held_ += bytes;
    if (!held_.empty()) {
      write_(held_);
      held_.clear();
    }
  }

 private:
  static constexpr std::size_t kMostHeld = 64 * 1024;

  TerminalWriter write_;
  std::string held_;
};

}  // namespace tavix
