#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "platform/screen/output_sink.h"
#include "platform/screen/terminal_display.h"

namespace tavix {

// Holds console output for a moment and then sends it, so text is on screen soon after it is
// written even while the program works on without waiting for a key, and yet a prompt written
// piece by piece still goes out in one write. It has no thread of its own: the program asks it
// at each console operation and, while busy, before each system call and each wait
// (SendIfDue), so a wait for a key costs nothing on top and no other thread ever writes.
class TimedFlusher : public OutputSink {
 public:
  using Clock = std::chrono::steady_clock;
  using Now = std::function<Clock::time_point()>;

  TimedFlusher(TerminalWriter write, std::chrono::milliseconds delay, Now now = Clock::now);
  // Sends what is left.
  ~TimedFlusher() override { SendNow({}); }
  TimedFlusher(const TimedFlusher&) = delete;
  TimedFlusher& operator=(const TimedFlusher&) = delete;

  // Holds the bytes; sends everything held once `delay` has passed since the oldest came.
  void SendSoon(std::string_view bytes) override;
  void SendNow(std::string_view bytes) override;
  // Sends what is held if it is due.
  void SendIfDue();

 private:
  TerminalWriter write_;
  const std::chrono::milliseconds delay_;
  Now now_;
  std::string held_;
  // When the oldest held bytes are due; set by the first of them only, so a stream of sends
  // does not push it back.
  Clock::time_point deadline_;
};

}  // namespace tavix
