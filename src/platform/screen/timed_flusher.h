#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/screen/terminal_display.h"

namespace tavix {

// Holds console output for a moment and then sends it, so text is on screen soon after it is
// written even while the program works on without waiting for a key, and yet a prompt written
// piece by piece still goes out in one write. The output is sent in the order it came, by
// whichever of the two threads sends first.
class TimedFlusher {
 public:
  // `write` is called from the flusher's own thread too; a platform that routes signals starts
  // the flusher with them blocked, so they reach the main thread.
  TimedFlusher(TerminalWriter write, std::chrono::milliseconds delay);
  // Sends what is left.
  ~TimedFlusher();
  TimedFlusher(const TimedFlusher&) = delete;
  TimedFlusher& operator=(const TimedFlusher&) = delete;

  // Sends the bytes with what is held, `delay` after the oldest of them came at the latest.
  void SendSoon(std::string_view bytes);
  // Sends what is held and the bytes now, in one write.
  void SendNow(std::string_view bytes);

 private:
  using Clock = std::chrono::steady_clock;

  void SendOnTime();

  TerminalWriter write_;
  const std::chrono::milliseconds delay_;
  // Held while bytes are taken and written, so two writes never overtake each other. Taken
  // before `mutex_`.
  std::mutex writing_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::string held_;
  std::optional<Clock::time_point> deadline_;
  bool stopping_ = false;
  // Last: it starts once everything it uses exists.
  std::thread thread_;
};

}  // namespace tavix
